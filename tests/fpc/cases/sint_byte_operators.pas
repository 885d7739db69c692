# sint_byte_operators: a byte and a sint under and/or/xor, ord of a sint,
# not of byte sums, quotients, remainders and shifts over a negation or a
# sint compared, byte arithmetic over a sint widened to four bytes.
# in: 200, 254, 70, 5, 135, 2, 42, 50
program sints(inputs, outputs);
var b, c: byte;
var s, t: sint;
var w, v: word;
var i: integer;
var r: real;
var f: boolean;
begin
  b := inp(8100);
  s := inp(8100);
  t := inp(8100);
  c := inp(8100);
  i := b and s;
  outpw(8000, i);
  w := b xor s;
  outpw(8000, w);
  i := b or s;
  outpw(8000, i);
  i := ord(s);
  outpw(8000, i);
  w := not (t + t);
  outpw(8000, w);
  w := not (b + c);
  outpw(8000, w);
  b := inp(8100);
  c := inp(8100);
  f := b div -c < 0;
  outp(8002, ord(f));
  v := inpw(8100);
  b := inp(8100);
  f := i <= -v mod ord(b);
  outp(8002, ord(f));
  w := 5;
  f := s * 72 >= w;
  outp(8002, ord(f));
  f := s shl 5 <= w;
  outp(8002, ord(f));
  r := 0;
  r := r - (b + s);
  outpw(8004, r);
  f := i >= -w shl c;
  outp(8002, ord(f))
end.
