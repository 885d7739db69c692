program demo(port);
procedure p1(a: byte; b: byte);
begin end;
procedure p2(a, b: byte);
begin end;
begin
  p1;
  p2
end.
