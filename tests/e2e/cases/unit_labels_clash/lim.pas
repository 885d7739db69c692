# A unit routine with an if statement.
implementation;
function limit(x: integer): integer;
begin
  if x > 100 then limit := 100 else limit := x
end;
.
