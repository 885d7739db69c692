program demo(port);
procedure p;
begin end
begin end.
