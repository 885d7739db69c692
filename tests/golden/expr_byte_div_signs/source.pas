program t(p);
var s, u: sint;
var b: byte;
begin
s := s div u;
s := s mod b;
b := b div s
end.
