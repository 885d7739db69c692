program t(p);
var a, b, c, d, e, f, g, h, x: word;
begin
x := a + (b + (c + (d + (e + (f + (g + h))))))
end.
