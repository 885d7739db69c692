program demo(port);
const k = 7;
var b: byte;
var f: boolean;
var w: word;
var n: integer;
var bb: array [1..4] of byte;
var rr: array [1..4] of real;
var i: word;
begin
  b := 1;
  f := 2;
  w := 3;
  n := 4;
  bb[i] := 5;
  k := 6;
  w[i] := 8
end.
