program t(p);
var a, b: word;
var f: boolean;
begin
if f then a := 0;
if f then a := 0;
if f then a := 0;
f := a <= b;
if f then a := 0
end.
