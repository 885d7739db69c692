# debounce: eight switch inputs; a bit of the stable state changes after
# the input has differed from it four times in a row. The stable state and
# the bits that changed in this sample go out.
# in: 0, 1, 1, 1, 1, 3, 3, 2, 3, 3, 3, 128, 128, 128, 128, 0
program debounce(switches, leds);
var stable: byte;
var count: array [0..7] of byte;
var changes: byte;
var n: byte;

procedure sample(bits: byte);
var i: byte;
var mask: byte;
begin
  mask := 1;
  i := 0;
  changes := 0;
  while i < 8 do
  begin
    if (bits and mask) <> (stable and mask) then
    begin
      count[i] := count[i] + 1;
      if count[i] >= 4 then
      begin
        stable := stable xor mask;
        changes := changes or mask;
        count[i] := 0
      end
    end
    else count[i] := 0;
    mask := mask shl 1;
    i := i + 1
  end
end;

begin
  stable := 0;
  n := 0;
  while n < 8 do
  begin
    count[n] := 0;
    n := n + 1
  end;
  n := 0;
  while n < 16 do
  begin
    sample(inp(8100));
    outp(8000, stable);
    outp(8001, changes);
    n := n + 1
  end
end.
