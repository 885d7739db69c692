program t(p);
var w: word;
var r: real;
begin
w := r div 2
end.
