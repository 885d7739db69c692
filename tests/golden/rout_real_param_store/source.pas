program demo(port);
var w: word;
procedure p(a: real);
var v: real;
begin
  a := w;
  v := w
end;
begin
  p
end.
