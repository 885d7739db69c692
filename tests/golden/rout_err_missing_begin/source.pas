program demo(port);
procedure p;
  x := 1
end;
begin end.
