program t(p);
var w: word;
var b, c: byte;
var r, s: real;
begin
w := 7;
b := 0;
c := 1;
s := (w / -1) div 3;
r := b / c + 156
end.
