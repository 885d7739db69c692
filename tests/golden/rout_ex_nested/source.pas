program demo(port);
procedure p;
var v: word;
procedure q(n: word);
var w: word;
begin
  w := n
end;
begin
  v := 1;
  q(v)
end;
begin
  p
end.
