program t(p);
var x, y: word;
begin
x := y + 1
end.
