program demo(port);
procedure begin end;
begin end.
