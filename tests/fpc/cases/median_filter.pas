# median_filter: the last five ADC bytes are sorted (insertion sort) and
# the median goes out, with the spread (largest minus smallest).
# in: 50, 10, 200, 30, 40, 255, 0, 128, 129, 127
program median(adc, filtered);
var window: array [0..4] of byte;
var sorted: array [0..4] of byte;
var next: byte;
var n: byte;

procedure sort_window;
var i, j: byte;
var key: byte;
begin
  i := 0;
  while i < 5 do
  begin
    sorted[i] := window[i];
    i := i + 1
  end;
  i := 1;
  while i < 5 do
  begin
    key := sorted[i];
    j := i;
    while (j > 0) and (sorted[j - 1] > key) do
    begin
      sorted[j] := sorted[j - 1];
      j := j - 1
    end;
    sorted[j] := key;
    i := i + 1
  end
end;

begin
  n := 0;
  while n < 5 do
  begin
    window[n] := 0;
    n := n + 1
  end;
  next := 0;
  n := 0;
  while n < 10 do
  begin
    window[next] := inp(8100);
    next := next + 1;
    if next = 5 then next := 0;
    sort_window;
    outp(8000, sorted[2]);
    outp(8001, sorted[4] - sorted[0]);
    n := n + 1
  end
end.
