program demo(port);
var a, b, x: word;
var c: boolean;
begin
  if a <= b then x := 1;
  x := a * b;
  while c do x := 2
end.
