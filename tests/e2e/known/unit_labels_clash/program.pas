interface;
unit user uses lim;
function limit(x: integer): integer;
end;
program clamp(port);
var a: integer;
begin
  a := 250;
  if a > 10 then outpw(8000, limit(a)) else outpw(8000, 0)
end.
