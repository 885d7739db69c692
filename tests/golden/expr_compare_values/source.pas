program t(p);
var w: word;
var i: integer;
var b: byte;
var s: sint;
var f: boolean;
begin
f := w > i;
f := b < s;
f := i >= -1
end.
