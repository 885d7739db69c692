# Array stores, loads with computed and constant indices, and a sum loop.
# Storage holds the elements 0 to the upper bound.
program arrays(port);
var a: array [0..8] of word;
var k: array [0..4] of byte;
var i, sum: word;
var j: byte;
begin
  i := 0;
  while i < 8 do
  begin
    a[i] := i * i + 1;
    i := i + 1
  end;
  sum := 0;
  i := 0;
  while i < 8 do
  begin
    sum := sum + a[i];
    i := i + 1
  end;
  outpw(8000, sum);
  outpw(8000, a[3]);
  j := 0;
  repeat
    k[j] := 10 * j + 5;
    j := j + 1
  until j = 4;
  outp(8002, k[2] + k[j - 1])
end.
