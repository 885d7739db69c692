program t(p);
var f, g: boolean;
begin
f := f xor g;
f := (1 < 2) xor (2 < 1);
f := (1 < 2) xor (1 < 2);
f := (2 < 1) xor f
end.
