# Word arithmetic: every result is stored, then dumped.
program arith(port);
var a, b, s, d, p, q, r, w, n, big: word;
begin
  a := 1000;
  b := 7;
  s := a + b;
  d := b - a;
  p := a * b;
  q := a div b;
  r := a mod b;
  w := 65535 + 2;
  n := -b;
  big := 300 * 200;
  big := big + 10000
end.
