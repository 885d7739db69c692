program big(port);
procedure q;
var a: array[1..1300] of word;
begin
end;
begin
  q
end.
