program t(p);
var x, a, b, c: word;
begin
x := a + b * c;
x := a * b + c
end.
