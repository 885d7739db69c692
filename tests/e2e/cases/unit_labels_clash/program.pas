interface;
unit user uses lim, sat;
function limit(x: integer): integer;
function floor0(x: integer): integer;
end;
program clamp(port);
var a: integer;
begin
  a := 250;
  if a > 10 then outpw(8000, limit(a)) else outpw(8000, 0);
  a := 0 - 5;
  if a < 100 then outpw(8002, floor0(a)) else outpw(8002, 1)
end.
