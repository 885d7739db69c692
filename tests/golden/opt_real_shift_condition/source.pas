program t(p);
var w, v: word;
begin
if (w / v) * 2 > w then w := 1;
if (w / v) shl v = 0 then w := 2
end.
