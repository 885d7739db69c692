# The interface header declares the unit's routines; "uses leds" includes
# leds.A96 into this program's output.
interface;
unit panel uses leds;
procedure clear;
procedure light(mask: integer);
function twice(x: integer): integer;
end;
program lamps(port);
var r: integer;
begin
  clear;
  light(1);
  light(4);
  light(5);
  r := twice(21) + 1
end.
