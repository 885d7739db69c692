program t(p);
var w, v: word;
var f: boolean;
begin
w := w + ;
end.
