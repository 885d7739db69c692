# Word multiply and divide whose left operand is not the first slot of an
# assignment's value.
program mulalign(port);
var a, b, c, x, y, z: integer;
function f(v: integer): integer;
begin
  f := v * v + 1
end;
begin
  a := 100;
  b := 6;
  c := 3;
  x := a + f(b) * c;
  y := a + b * c;
  z := a - b div c;
  if b * c = 18 then outp(8000, 1) else outp(8000, 0)
end.
