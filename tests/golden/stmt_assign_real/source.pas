program demo(port);
var q, r: real;
var w: word;
var n: integer;
var b: byte;
begin
  q := r;
  q := w;
  q := n;
  q := b
end.
