program t(p);
const k = 7;
var w: word;
var g: array [1..8] of word;
function f(a: byte; b: word): byte; begin end;
procedure q; begin end;
begin
w := f(w, w);
w := f(g, w);
w := f(k, w);
q(w)
end.
