program t(p);
var f, g: boolean;
var w, v: word;
begin
f := f xor g;
if f xor (w < v) then w := 1;
f := not (f xor g)
end.
