# seven_segment: a counter value on a four-digit 7-segment display. The
# segment patterns are gfedcba; the digit ports are 8000 (thousands) to
# 8003 (units); only the lowest four decimal digits are shown.
# in: 0, 7, 42, 1234, 9999, 65535
program segs(counter, digits);
var table: array [0..9] of byte;
var value: word;
var n: byte;

procedure init_table;
begin
  table[0] := 63; table[1] := 6; table[2] := 91; table[3] := 79; table[4] := 102;
  table[5] := 109; table[6] := 125; table[7] := 7; table[8] := 127; table[9] := 111
end;

procedure show(v: word);
var pos: word;
var digit: byte;
begin
  pos := 4;
  repeat
  begin
    pos := pos - 1;
    digit := v mod 10;
    outp(8000 + pos, table[digit]);
    v := v div 10
  end
  until pos = 0
end;

begin
  init_table;
  n := 0;
  while n < 6 do
  begin
    value := inpw(8100);
    show(value);
    n := n + 1
  end
end.
