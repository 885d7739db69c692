# fault_a_widening: a byte or sint value used as a word gets the high byte
# its value needs (zeros for a byte, the sign for a sint): assignments,
# outpw, a second call argument, a byte index, a sint next to a word, the
# inner operator of a multiplying chain, a byte operand under -O.
# in: 200, 156, 255
program widen(inputs, outputs);
var b: byte;
var b2: byte;
var s: sint;
var w: word;
var i: integer;
var r: real;
var a: array [0..3] of word;

procedure put2(x, y: word);
begin
  outpw(8010, x);
  outpw(8012, y)
end;

begin
  w := 65535;
  b := inp(8100);
  s := inp(8101);
  b2 := inp(8101);
  w := b;
  outpw(8000, w);
  i := s;
  outpw(8002, i);
  r := s;
  outpw(8004, r);
  outpw(8006, b);
  outpw(8008, s);
  put2(w, b);
  a[0] := 1; a[1] := 2; a[2] := 3; a[3] := 4;
  b := 2;
  outpw(8014, a[b]);
  w := 1000;
  outpw(8016, w + s);
  b := 0;
  w := 65354;
  outpw(8018, b and w and w);
  b := 1;
  outp(8020, b shl 4 + b2)
end.
