program t(p);
var w: word;
var r: real;
var f: boolean;
begin
w := 5;
r := -w;
f := w / w < 40000;
f := w / w - w < w
end.
