# fault_g_shift_shapes: shift counts from variables (a byte register under
# -O) and constant counts of 16 and more.
# in: 3, 4660, 200
program shifts(inputs, outputs);
var n: byte;
var cnt: word;
var w: word;
var i: integer;
var b: byte;

begin
  n := inp(8100);
  cnt := n;
  w := inpw(8100);
  b := inp(8100);
  i := 1000;
  outpw(8000, w shl n);
  outpw(8002, w shr n);
  outpw(8004, w shl cnt);
  outpw(8006, i shl cnt);
  outpw(8008, w shl 16);
  outpw(8010, w shr 16);
  outpw(8012, i shr 17);
  outp(8014, b shr n);
  outp(8015, b shl n)
end.
