program t(p);
var b: byte;
var s: sint;
var w: word;
var i: integer;
procedure q(x, y: word);
begin end;
begin
w := b;
i := s;
w := w + s;
q(w, b);
outpw(8000, b)
end.
