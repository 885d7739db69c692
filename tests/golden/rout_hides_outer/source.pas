program demo(port);
var x: word;
procedure p;
procedure x;
begin end;
begin
  x
end;
begin
  x := 1
end.
