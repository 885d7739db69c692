# fault_b_byte_arith: +, -, * and shl on bytes have their mathematical
# value where the result is compared, divided, shifted right or used as a
# word; a byte shift shifts only the byte's bits.
# in: 200, 100
program bytes(inputs, outputs);
var b1, b2: byte;
var w: word;
var i: integer;

begin
  b1 := inp(8100);
  b2 := inp(8100);
  w := b1 + b2;
  outpw(8000, w);
  if b2 * 3 > 255 then outp(8002, 1) else outp(8002, 0);
  outp(8003, b1 * b1 div 255);
  w := 65535;
  outp(8004, b1 shr 7 and b1);
  outp(8005, (b1 shl 1) shr 1);
  i := b2 - b1;
  outpw(8006, i);
  if b1 + b2 > 255 then outp(8008, 1) else outp(8008, 0);
  outpw(8010, (b1 + b2) div 3)
end.
