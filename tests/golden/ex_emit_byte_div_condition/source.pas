program t(p);
var a, b: byte;
begin
if a div b then a := 0;
if a mod b then a := 0
end.
