unit io interface; procedure beep;
program p(a);
procedure beep; begin end;
begin end.