program t(p);
var w: word;
var i: integer;
var n: byte;
begin
w := w shl 16;
w := w shr 20;
i := i shr 17;
w := w shl 35;
w := w shl 15;
w := w shl n
end.
