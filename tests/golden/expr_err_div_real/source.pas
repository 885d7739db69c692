program t(p);
var w, v: word;
var f: boolean;
begin
w := w / v div 3
end.
