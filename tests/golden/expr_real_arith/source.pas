program t(p);
var r, s: real;
var w: word;
var i: integer;
var c: sint;
begin
r := r - s;
r := r * s;
r := -r;
r := not r;
r := w + r;
r := i + r;
r := c + r;
r := s + w
end.
