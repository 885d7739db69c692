# Byte arithmetic: results wrap at 256.
program bytes(port);
var x, y, s, d, m, q, c: byte;
var t: sint;
begin
  x := 200;
  y := 100;
  s := x + y;
  d := y - x;
  m := x * y;
  x := 100;
  y := 7;
  q := x div y;
  c := x + 1;
  c := c - 200;
  t := -y
end.
