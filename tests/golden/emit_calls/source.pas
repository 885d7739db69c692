program t(p);
var x, y, z: word;
var b1: byte;
var i1: integer;
function f(a, b, c: word): word; begin f := a end;
function g(a: word): word; begin g := a end;
procedure h(c: byte); begin end;
procedure k(n: integer); begin end;
begin
y := f(x, y, z);
y := x + g(z);
y := g(b1);
h(i1);
k(b1);
y := g();
h();
if g(x) then y := 0
end.
