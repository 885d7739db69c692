program t(p);
var w1, w2: word;
var i1, i2: integer;
var b1, b2: byte;
var s1, s2: sint;
var f: boolean;
procedure q;
var v: word;
begin
v := v + v
end;
begin
w1 := w1 + w2;
w1 := w1 - w2;
w1 := w1 * w2;
w1 := w1 shl w2;
w1 := w1 shr w2;
w1 := w1 + 1;
w1 := w1 * 3;
w1 := w1 shl 3;
w1 := w1 - 3;
b1 := b1 * b2;
b1 := b1 + 1;
b1 := b1 + w2;
w1 := w1 + b1;
f := w1 <= w2;
w1 := w1 and 7;
q
end.
