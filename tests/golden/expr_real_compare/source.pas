program t(p);
var r, s: real;
var w, v: word;
var f: boolean;
begin
f := r < s;
f := r <= s;
f := r > s;
f := r >= s;
f := r = s;
f := r <> s;
f := w / v < r;
f := w / v < w;
if r > w then w := 0
end.
