# A unit named in its header, with an if statement of its own.
unit sat interface;
implementation;
function floor0(x: integer): integer;
begin
  if x < 0 then floor0 := 0 else floor0 := x
end;
.
