program t(p);
var w: word;
begin
w := -2;
w := -1;
w := 32767
end.
