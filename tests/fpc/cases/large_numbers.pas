# large_numbers: a number written 32768 or more is its value next to
# four-byte and signed operands, with and without -O.
# in: 3, 5
program big(inputs, outputs);
var i: integer;
var w: word;
var r: real;
var f: boolean;
begin
  i := inpw(8100);
  w := inpw(8100);
  r := 40000;
  outpw(8000, r / 256);
  r := r + 40000;
  outpw(8000, r / 256);
  r := r / 40000;
  outpw(8000, r);
  f := 40000 > i;
  outp(8002, ord(f));
  f := i < 33000;
  outp(8002, ord(f));
  f := r < 50000;
  outp(8002, ord(f))
end.
