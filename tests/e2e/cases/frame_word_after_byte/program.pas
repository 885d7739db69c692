# A word frame variable declared after a byte one.
program framealign(port);
function addbw(a, b: integer): integer;
var small: byte;
var big: integer;
begin
  small := a;
  big := b;
  addbw := small + big
end;
begin
  outpw(8000, addbw(5, 300))
end.
