# Procedures and functions with parameters, frame variables, a nested
# function, calls as arguments of calls.
program routines(port);
var total: integer;
procedure addto(v: integer);
begin
  total := total + v
end;
function max2(a, b: integer): integer;
begin
  if a > b then max2 := a else max2 := b
end;
function sum3(a, b, c: integer): integer;
var t: integer;
begin
  t := a + b;
  sum3 := t + c
end;
function scale(x, f: integer): integer;
var acc, cnt: integer;
begin
  acc := 0;
  cnt := x;
  while cnt > 0 do
  begin
    acc := acc + f;
    cnt := cnt - 1
  end;
  scale := acc
end;
procedure report(v: integer);
  function twice(n: integer): integer;
  begin
    twice := n + n
  end;
begin
  outpw(8000, twice(v))
end;
begin
  total := 0;
  addto(5);
  addto(max2(3, 9));
  outpw(8000, sum3(1, 2, 3));
  outpw(8000, max2(sum3(1, 1, 1), 2));
  outpw(8000, scale(4, 25));
  report(21);
  outpw(8000, total)
end.
