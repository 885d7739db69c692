program t(port);
var w: word;
var a: array [0..3] of word;
begin
w := a + 1;
w := 1 + a
end.
