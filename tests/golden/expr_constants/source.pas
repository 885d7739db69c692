program t(p);
var w1, w2: word;
var b1, b2: byte;
begin
w1 := 32767;
w1 := 40000;
w1 := -1;
b1 := b1 + 1;
b1 := b1 + 300;
w1 := 0
end.
