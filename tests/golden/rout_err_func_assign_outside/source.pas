program demo(port);
var x: word;
function f: word;
begin
  f := 1
end;
begin
  f := 2
end.
