program t(p);
var w1, w2: word;
var b1, b2: byte;
begin
w1 := w1 + w2;
w1 := w1 - w2;
b1 := b1 + b2;
b1 := b1 - b2;
w1 := w1 and w2;
w1 := w1 or w2;
w1 := w1 xor w2;
b1 := b1 and b2;
b1 := b1 or b2;
b1 := b1 xor b2;
w1 := w1 and b1
end.
