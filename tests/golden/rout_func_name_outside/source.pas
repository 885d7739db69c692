program demo(port);
var x: word;
function f: word;
begin
  f := 1
end;
begin
  x := f;
  if f then x := 2
end.
