program t(p);
var a, b, c: word;
var f: boolean;
begin
f := a < b < c
end.
