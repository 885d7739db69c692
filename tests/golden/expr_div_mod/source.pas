program t(p);
var w1, w2: word;
var b1, b2: byte;
begin
w1 := w1 div w2;
w1 := w1 mod w2;
b1 := b1 div b2;
b1 := b1 mod b2;
if b1 mod b2 then w1 := 0
end.
