program demo(port);
procedure p;
var a: array [0..3] of word;
procedure q;
begin
  a[1] := 1
end;
begin q end;
begin p end.
