program t(p);
var w1, w2: word;
var b1, b2: byte;
begin
w1 := w1 * w2;
b1 := b1 * b2;
w1 := w1 shl w2;
w1 := w1 shr w2;
b1 := b1 shl b2;
b1 := b1 shr b2;
if w1 = w2 then w1 := 0
end.
