program t(p);
var r, s: real;
var w, v: word;
var i, j: integer;
var b: byte;
begin
r := w / v;
r := i / j;
r := r / w;
r := r / s;
r := w / b;
r := 10 / w;
r := w / -3;
r := w / (2 + 3)
end.
