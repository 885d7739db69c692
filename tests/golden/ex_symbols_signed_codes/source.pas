program t(p);
var c: boolean;
var x: word;
function f(m: word): integer; begin end;
function g(m: word): word; begin end;
procedure q;
var i: integer;
begin
c := i < 5
end;
begin
c := f(x) < 5;
c := g(x) < 5
end.
