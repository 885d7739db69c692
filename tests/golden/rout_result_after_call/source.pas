program demo(port);
procedure p(a: word);
begin end;
function f: word;
begin
  f := 1;
  p(2)
end;
begin
  f
end.
