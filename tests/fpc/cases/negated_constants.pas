# negated_constants: a negated number keeps its sign when -O folds it into a
# constant, so division, widening and relations compute the same with and
# without -O.
# in: 10, 40000, 7
program negs(inputs, outputs);
var w, v, q: word;
var i, j: integer;
var r: real;
var f: boolean;
begin
  w := inpw(8100);
  v := inpw(8100);
  i := inpw(8100);
  q := w div -2;
  outpw(8000, q);
  q := v div -3;
  outpw(8000, q);
  j := i mod -4;
  outpw(8002, j);
  j := i div -(-2);
  outpw(8002, j);
  r := w + -1;
  outpw(8004, r);
  r := v * -2;
  outpw(8004, r);
  r := -2 * 3 + v;
  outpw(8004, r);
  f := v > -1;
  outp(8006, ord(f));
  f := i - 20 < -5;
  outp(8006, ord(f))
end.
