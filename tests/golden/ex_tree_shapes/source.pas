program t(p);
var x, a, b, v: word;
function g(m: word): word; begin end;
function f(m, n: word): word; begin end;
begin
x := 5;
x := -x;
x := g(a);
x := f(a, b);
x := v
end.
