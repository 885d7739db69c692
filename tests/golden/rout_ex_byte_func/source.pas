program demo(port);
var x: byte;
function f: byte;
begin
  f := 1
end;
begin
  x := f
end.
