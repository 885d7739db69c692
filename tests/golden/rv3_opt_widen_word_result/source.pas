program t(p);
var w, x: word;
var b: byte;
var f: boolean;
begin
x := w + (b + 1);
x := (b + 2) + w;
f := (b + 1) < w
end.
