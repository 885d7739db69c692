program demo(port);
procedure p(a, b: word; c: byte; d, e, f: integer);
begin end;
begin
  p
end.
