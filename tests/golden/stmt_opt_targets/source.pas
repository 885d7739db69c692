program demo(port);
var a: array [0..9] of word;
var x: word;
begin
  a[1 + 2] := x;
  x := x + 1;
  if x < 5 then x := 0
end.
