program t(p);
var w, x: word;
var b: byte;
begin
x := w + (b + 1);
x := (b + 2) + w
end.
