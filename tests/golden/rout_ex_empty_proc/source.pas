program demo(port);
procedure p;
begin end;
begin
  p
end.
