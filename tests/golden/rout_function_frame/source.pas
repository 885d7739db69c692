program demo(port);
var i, j: integer;
var k: byte;
var x: integer;
function sum(a, b: integer; c: byte): integer;
var t: word;
begin
  t := a;
  sum := a + b
end;
begin
  x := sum(i, j, k)
end.
