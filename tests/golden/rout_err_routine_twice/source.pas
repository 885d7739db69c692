program demo(port);
procedure p;
begin end;
procedure p;
begin end;
begin end.
