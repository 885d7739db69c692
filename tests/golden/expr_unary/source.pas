program t(p);
var w1, w2: word;
var b1: byte;
var f: boolean;
begin
w1 := -w1;
w1 := not w1;
b1 := -b1;
b1 := not b1;
f := not (w1 < w2);
w1 := - - w1;
w1 := +w1
end.
