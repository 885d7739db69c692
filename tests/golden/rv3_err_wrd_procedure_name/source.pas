program t(port);
var x: word;
procedure q;
begin end;
begin
x := wrd(q)
end.
