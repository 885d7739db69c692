# Boolean and, or, xor, not on relations and boolean variables; bitwise
# forms on words.
program logic(port);
var t, f, r1, r2, r3, r4, r5: boolean;
var a, b, x1, x2, x3, x4: word;
begin
  a := 5;
  b := 9;
  t := a < b;
  f := a > b;
  r1 := t and f;
  r2 := t or f;
  r3 := not f;
  r4 := t xor f;
  r5 := t xor t;
  if (a < b) and (b < 10) then outp(8000, 1) else outp(8000, 0);
  if (a > b) and (b < 10) then outp(8000, 1) else outp(8000, 0);
  if (a > b) or (b = 9) then outp(8000, 1) else outp(8000, 0);
  if (a > b) or (b = 8) then outp(8000, 1) else outp(8000, 0);
  if not (a = 5) then outp(8000, 1) else outp(8000, 0);
  if t and not f then outp(8000, 1) else outp(8000, 0);
  x1 := a and b;
  x2 := a or b;
  x3 := a xor b;
  x4 := not a
end.
