program t(p);
var w, v: word;
var f: boolean;
begin
w := w shl f;
w := f * w;
w := w mod f
end.
