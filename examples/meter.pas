# meter: reads an 8-bit converter at port 8002 (1F42h) four times and shows
# the mean of each reading and the one before it, in millivolts, on the
# word-wide display port at 8000 (1F40h). The routines come from the unit
# in scale.pas: the header below declares them, and "uses scale" writes
# the line "#INCLUDE scale.A96" into this program's output.
interface;
unit meterlib uses scale;
function millivolts(raw: word): word;
function mean(a, b: word): word;
procedure show(port, value: word);
end;
program meter(adc, display);
var last, now, mv, n: word;
begin
  last := 0;
  n := 0;
  while n < 4 do
  begin
    now := ord(inp(8002));
    mv := millivolts(mean(last, now));
    show(8000, mv);
    last := now;
    n := n + 1
  end
end.
