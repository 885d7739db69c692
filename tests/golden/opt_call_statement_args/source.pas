program demo(port);
var w: word;
procedure p(a, b: word);
begin end;
procedure q;
begin end;
begin
  p(w - 1, 2 + 3);
  p(w - 2 - 3, 7 - 2);
  q()
end.
