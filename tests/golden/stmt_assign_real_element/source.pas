program demo(port);
var rr: array [1..4] of real;
var q: real;
var i: word;
begin
  rr[i] := q
end.
