program demo(port);
procedure p(a: array [0..1] of real; i: word; x: real);
begin
  a[i] := x;
  x := x
end;
begin end.
