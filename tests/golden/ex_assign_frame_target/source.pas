program t(p);
procedure q;
var v: word;
begin
v := 1
end;
begin
end.
