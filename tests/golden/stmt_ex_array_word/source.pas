program demo(port);
var a: array [0..9] of word;
var i: byte;
begin
  a[i] := 5
end.
