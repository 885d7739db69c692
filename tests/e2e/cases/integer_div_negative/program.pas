# Signed division and remainder with a negative dividend.
program negdiv(port);
var n, d, q, r: integer;
begin
  n := -300;
  d := 7;
  q := n div d;
  r := n mod d
end.
