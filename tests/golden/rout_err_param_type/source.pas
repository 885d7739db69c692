program demo(port);
procedure p(a: string);
begin end;
begin end.
