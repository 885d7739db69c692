# blink: toggles the LED bit of an output port while a switch input is set.
# The port addresses are the board's memory-mapped I/O window.
program blink(leds, switches);
const ledport = 8000;
var pattern: byte;
var count: word;
begin
  pattern := 1;
  count := 0;
  while count < 8 do
  begin
    if inp(8002) and 1 = 1 then
      pattern := pattern xor 1;
    outp(8000, pattern);
    count := count + 1
  end
end.
