# fault_i_array_bounds: array [0..8] has nine elements, indices 0 to 8; the
# variable after it keeps its value when a[8] is written.
# in: 1234
program bounds(inputs, outputs);
var a: array [0..8] of word;
var after: word;
var bytes: array [0..3] of byte;
var tail: byte;
var i: word;

begin
  after := inpw(8100);
  tail := 99;
  i := 0;
  while i <= 8 do
  begin
    a[i] := i * 100;
    i := i + 1
  end;
  i := 0;
  while i <= 3 do
  begin
    bytes[i] := i;
    i := i + 1
  end;
  outpw(8000, after);
  outpw(8002, a[8]);
  outp(8004, tail);
  outp(8005, bytes[3])
end.
