unit io interface;
implementation;
var v: word;
procedure tick;
begin
  if v = 3 then begin v := 0 end
end;
.
