program t(p);
var w, v: word;
var f: boolean;
begin
w := v;
w := v div 0
end.
