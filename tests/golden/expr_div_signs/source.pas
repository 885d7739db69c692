program t(p);
var i, j: integer;
var w: word;
begin
i := i div j;
i := i mod w;
w := w div i;
if w div i then w := 0
end.
