program t(p);
var b1, b2: byte;
var w: word;
var f: boolean;
begin
w := b1 + b2;
f := b1 * 3 > 255;
b1 := b1 + b2
end.
