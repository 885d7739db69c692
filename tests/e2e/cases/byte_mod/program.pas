# Byte remainder.
program bytemod(port);
var x, y, r: byte;
begin
  x := 100;
  y := 7;
  r := x mod y
end.
