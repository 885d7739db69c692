program demo(port);
function f: word;
var a: array [0..16383] of word;
begin end;
procedure p;
var a: array [0..20000] of word;
var b: byte;
begin end;
begin end.
