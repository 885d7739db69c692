program t(p);
const k = 3;
var b: byte;
var w: word;
var c: byte;
var r: real;
var x, y: word;
function f(a: word): word;
var s: byte;
var t: word;
begin
f := t
end;
begin
if x * y then x := 0;
x := w + x * y;
x := w + x * 3;
x := w + x div y
end.
