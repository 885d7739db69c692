# average: a moving average of the last four readings of an 8-bit sensor.
# Each round reads the sensor port at 8002 (1F42h), replaces the oldest
# of the four stored readings, and writes the average of the four to the
# display port at 8000 (1F40h). It stops after eight rounds.
#
# Elements are numbered from 0 to the upper bound: "array [0..3] of word"
# holds samples[0] to samples[3].
program average(sensor, display);
var samples: array [0..3] of word;
var slot, round, total: word;
begin
  slot := 0;
  while slot < 4 do
  begin
    samples[slot] := 0;
    slot := slot + 1
  end;
  slot := 0;
  total := 0;
  round := 0;
# the loop body is a begin ... end block: that makes the test at "until"
# jump with the long form, which reaches back over a body of any size
  repeat
  begin
# take the oldest reading out of the sum, store the new one, add it in;
# ord() widens the byte from inp() to a whole word before it is stored
    total := total - samples[slot];
    samples[slot] := ord(inp(8002));
    total := total + samples[slot];
    outp(8000, total div 4);
    slot := (slot + 1) and 3;
    round := round + 1
  end
  until round = 8
end.
