program t(p);
var x, i: word;
var a: array [0..9] of word;
var c: array [0..9] of byte;
var j: byte;
procedure q(m: word);
var bb: array [0..4] of byte;
var jj: word;
begin
j := bb[jj];
j := bb[2]
end;
begin
x := a[i];
j := c[i];
x := a[i + 1];
x := a[3];
j := c[3];
x := x + a[i];
q(x)
end.
