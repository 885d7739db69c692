# fault_e_alignment: word products and quotients inside conditions use a
# register pair at a multiple of 4; a word frame variable after a byte and
# a word global after an odd number of bytes stay apart from their
# neighbours; byte mod gives the remainder.
# in: 300, 150, 100, 29, 7
program align(inputs, outputs);
var limit: word;
var a, b, c: word;
var odd1: byte;
var g: word;
var x, y: byte;

function mix(p, q: word): word;
var small: byte;
var big: word;
begin
  small := 7;
  big := p + q;
  mix := big + small
end;

begin
  limit := 40000;
  a := inpw(8100);
  b := inpw(8100);
  c := inpw(8100);
  if a * b > limit then outp(8000, 1) else outp(8000, 0);
  if c * b > limit then outp(8001, 1) else outp(8001, 0);
  if a div c = 3 then outp(8002, 1) else outp(8002, 0);
  odd1 := 255;
  g := 4660;
  outpw(8004, g);
  outpw(8006, mix(1000, 234));
  x := inp(8100);
  y := inp(8100);
  outp(8008, x mod y);
  if x mod y = 1 then outp(8009, 1) else outp(8009, 0)
end.
