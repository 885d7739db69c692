program demo(port);
procedure p;
var a: array [0..20000] of word;
begin end;
begin end.
