# adc_ring_buffer: eight-sample moving average of a 10-bit ADC channel.
# Each new sample replaces the oldest one in a ring; the running sum is
# kept up to date and its eighth goes to the display port.
# in: 100, 200, 300, 400, 1023, 1023, 0, 512, 700, 650, 1034, 20
program adcavg(adc, display);
const adcport = 8100;
const avgport = 8000;
const nsamples = 12;
var ring: array [0..7] of word;
var head: byte;
var sum: word;
var count: word;

procedure clear;
var i: byte;
begin
  i := 0;
  while i < 8 do
  begin
    ring[i] := 0;
    i := i + 1
  end;
  head := 0;
  sum := 0
end;

procedure add_sample(v: word);
begin
  sum := sum - ring[head] + v;
  ring[head] := v;
  head := (head + 1) and 7
end;

begin
  clear;
  count := 0;
  while count < nsamples do
  begin
    add_sample(inpw(adcport) and 1023);
    outpw(avgport, sum shr 3);
    count := count + 1
  end
end.
