# Function calls as later operands, with temporaries still pending.
program callexpr(port);
var a, b, c, x, y, z: integer;
function f(v: integer): integer;
begin
  f := v * v + 1
end;
function g(p, q: integer): integer;
begin
  g := p - q
end;
begin
  a := 100;
  b := 6;
  c := 3;
  x := a + f(b) + c;
  y := a - (b + f(c));
  z := a - g(b, c);
  if f(b) = 37 then outp(8000, 1) else outp(8000, 0);
  if a < f(c) + 95 then outp(8000, 1) else outp(8000, 0);
  if a > f(c) + 95 then outp(8000, 1) else outp(8000, 0)
end.
