# lowpass_filter: first-order IIR low-pass of a signed sensor reading,
# y := y + (x - y) div 4, and a step alarm when the reading is more than a
# limit away from the filtered value.
# in: 0, 400, 400, 400, 400, -400, -400, -400, 100, 0, 0, 0
program lowpass(sensor, filtered, alarm);
const limit = 300;
var y: integer;
var x: integer;
var diff: integer;
var n: word;

function absval(v: integer): integer;
begin
  if v < 0 then absval := -v else absval := v
end;

begin
  y := 0;
  n := 0;
  while n < 12 do
  begin
    x := inpw(8100);
    diff := x - y;
    y := y + diff div 4;
    outpw(8000, y);
    if absval(diff) > limit then outp(8002, 1) else outp(8002, 0);
    n := n + 1
  end
end.
