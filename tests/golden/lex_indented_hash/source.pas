program p(a);
 #x
begin end.