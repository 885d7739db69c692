# A unit implementation: compiled on its own into leds.A96.
implementation;
var lit: integer;
procedure clear;
begin
  lit := 0
end;
procedure light(mask: integer);
begin
  lit := lit or mask;
  outpw(8000, lit)
end;
function twice(x: integer): integer;
begin
  twice := x + x
end;
.
