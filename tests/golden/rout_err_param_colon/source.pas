program demo(port);
procedure p(a, b);
begin end;
begin end.
