# A word array among a routine's frame variables.
program framearr(port);
function squares(n: integer): integer;
var t: array [0..4] of integer;
var i, s: integer;
begin
  i := 0;
  while i < 4 do
  begin
    t[i] := (i + n) * (i + n);
    i := i + 1
  end;
  s := t[0] + t[3];
  squares := s + t[i - 3]
end;
begin
  outpw(8000, squares(2));
  outpw(8000, squares(10))
end.
