program demo(port);
procedure p(a: word
begin end;
begin end.
