program t(p);
var w1, w2: word;
var i1, i2: integer;
var b1, b2: byte;
var s1, s2: sint;
var f: boolean;
begin
f := w1 < w2;
f := w1 >= w2;
f := w1 <= w2;
f := w1 > w2;
f := w1 = w2;
f := w1 <> w2;
f := i1 < i2;
f := i1 >= i2;
f := i1 <= i2;
f := i1 > i2;
f := b1 < b2;
f := b1 <= b2;
f := s1 < s2;
f := s1 >= s2;
f := s1 > s2;
f := s1 = s2;
f := i1 < 5;
f := w1 < 5;
f := b1 < w1;
if i1 < i2 then w1 := 0;
if w1 < w2 then w1 := 0
end.
