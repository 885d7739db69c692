# Signed word arithmetic; dumps show the 16-bit pattern as unsigned.
program ints(port);
var i, j, n, s, q, r, v: integer;
begin
  i := 5;
  j := -i;
  n := 0 - 300;
  s := i * n;
  q := 300 div i;
  r := 302 mod i;
  v := -30000;
  v := v - 10000
end.
