program t(p);
var r, s: real;
var w, v: word;
begin
if r * s < r then r := s;
r := s + r * s;
r := s + w / v
end.
