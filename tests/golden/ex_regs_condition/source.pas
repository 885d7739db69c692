program t(p);
var x, y, z: word;
var c: byte;
begin
if x then x := 0;
if c then x := 0;
if x + y * z then x := 0
end.
