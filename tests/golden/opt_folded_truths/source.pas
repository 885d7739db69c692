program t(p);
var f: boolean;
var w: word;
begin
w := ord(1 < 2);
f := (1 < 2) = f;
if not (1 < 2) then w := 0
end.
