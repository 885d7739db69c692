program t(p);
var b: byte;
var w: word;
var r: real;
begin
b := inp(8002);
w := inpw(8002);
b := inp(w + 1);
w := inpw(r);
if inp(8002) = 5 then w := 0
end.
