program demo(port);
procedure q;
var v: byte;
begin
  v := 1
end;
begin
  q
end.
