program t(p);
var x, y: word;
function f(m: word): word; begin end;
begin
y := f(x) + 1
end.
