interface; unit io
procedure put(y: word; x: byte);
function get(n: word): byte;
end;
program demo(port);
var b: byte;
begin
  put(1, 2);
  b := get(3)
end.
