# fault_d_division: div and mod truncate towards zero and the remainder has
# the dividend's sign, for negative dividends, word divisors of 32768 and
# more, bytes above 127; the -O rewrites of div and mod by powers of two
# and of x - -y, and the folding of shr, keep the value.
# in: -300, 7, 40000, 221, 9, -9, 5
program divide(inputs, results);
var i, j, k: integer;
var w, v: word;
var b, c: byte;
var vw: word;
var r: real;

begin
  i := inpw(8100);
  j := inpw(8100);
  outpw(8000, i div j);
  outpw(8002, i mod j);
  w := inpw(8100);
  v := w;
  outpw(8004, w div v);
  outpw(8006, w mod 30000);
  b := inp(8100);
  c := inp(8100);
  outp(8008, b div c);
  outp(8009, b mod c);
  k := inpw(8100);
  outpw(8010, k div 8);
  outpw(8012, k mod 8);
  outpw(8014, k div 2);
  outpw(8016, 65534 shr 1);
  vw := inpw(8100);
  r := vw / vw - -vw;
  outpw(8018, r)
end.
