program p(a);
var y: word;
procedure q(x: word);
begin end;
procedure r;
var x: byte;
begin x := x end;
begin y := x end.
