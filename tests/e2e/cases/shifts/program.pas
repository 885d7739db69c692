# Shifts by constants and by a computed count, on words and bytes.
program shifts(port);
var w, c, h, r1, r2, r3, r4: word;
var b, rb: byte;
begin
  w := 1234;
  c := 3;
  h := 40000;
  b := 3;
  r1 := w shl 2;
  r2 := w shr 3;
  r3 := w shl (c + 1);
  r4 := h shr 4;
  rb := b shl 7
end.
