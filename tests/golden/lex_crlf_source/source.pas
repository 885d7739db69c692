program p(a);
var x: byte;
begin
end.
