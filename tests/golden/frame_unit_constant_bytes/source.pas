unit io interface;
implementation;
const k = 5;
var v: word;
procedure tick;
begin
  v := k;
  v := v + k;
  k := v
end;
.
