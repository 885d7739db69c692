program demo(port);
var w: word;
procedure p(a, b: word);
begin end;
procedure q;
begin end;
begin
  p;
  q;
  p();
  p(w, 2);
  q
end.
