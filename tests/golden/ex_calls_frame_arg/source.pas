program t(p);
procedure q(m: word); begin end;
procedure s;
var x: word;
begin
q(x)
end;
begin
end.
