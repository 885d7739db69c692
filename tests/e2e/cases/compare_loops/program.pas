# Ordering and equality tests, unsigned and signed, in if, while and repeat.
program compare(port);
var w1, w2: word;
var i1, i2: integer;
var b1, b2: byte;
var s1, s2: sint;
var n: word;
begin
  w1 := 40000;
  w2 := 100;
  i1 := -5;
  i2 := 3;
  b1 := 200;
  b2 := 100;
  s1 := -5;
  s2 := 3;
  if w1 > w2 then outp(8000, 1) else outp(8000, 0);
  if w1 < w2 then outp(8000, 1) else outp(8000, 0);
  if w1 >= w2 then outp(8000, 1) else outp(8000, 0);
  if w1 <= w2 then outp(8000, 1) else outp(8000, 0);
  if i1 < i2 then outp(8001, 1) else outp(8001, 0);
  if i1 > i2 then outp(8001, 1) else outp(8001, 0);
  if i1 <= i2 then outp(8001, 1) else outp(8001, 0);
  if i1 >= i2 then outp(8001, 1) else outp(8001, 0);
  if b1 > b2 then outp(8002, 1) else outp(8002, 0);
  if b1 < b2 then outp(8002, 1) else outp(8002, 0);
  if s1 < s2 then outp(8003, 1) else outp(8003, 0);
  if s1 > s2 then outp(8003, 1) else outp(8003, 0);
  if w1 = 40000 then outp(8000, 2) else outp(8000, 3);
  if w1 <> 40000 then outp(8000, 2) else outp(8000, 3);
  if i1 < 0 then outp(8001, 2) else outp(8001, 3);
  if b1 = 200 then outp(8002, 2) else outp(8002, 3);
  n := 0;
  i1 := -3;
  while i1 < 2 do
  begin
    n := n + 1;
    i1 := i1 + 1
  end;
  outpw(8000, n);
  repeat
    w1 := w1 - 10000
  until w1 < 10000;
  outpw(8000, w1);
  n := 0;
  repeat n := n + 1; b1 := b1 + 10 until b1 < 50;
  outp(8002, n);
  outp(8002, b1)
end.
