# Signed comparisons whose difference does not fit in 16 bits.
program overflow(port);
var a, b: integer;
begin
  a := -30000;
  b := 10000;
  if a < b then outp(8000, 1) else outp(8000, 0);
  if a >= b then outp(8000, 1) else outp(8000, 0);
  if a <= b then outp(8000, 1) else outp(8000, 0);
  if a > b then outp(8000, 1) else outp(8000, 0)
end.
