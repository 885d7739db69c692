program demo(port);
procedure p(a: array [0..9] of word; i: word);
begin
  a[i] := 1
end;
begin
  p
end.
