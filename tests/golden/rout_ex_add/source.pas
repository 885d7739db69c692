program demo(port);
var i, j: integer;
var k: byte;
var x: integer;
function add(a, b: integer; c: byte): integer;
var t: word;
begin
  t := a;
  add := a + b
end;
begin
  x := add(i, j, k)
end.
