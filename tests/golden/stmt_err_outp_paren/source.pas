program demo(port);
var x: word;
var c: boolean;
procedure p; begin end;
begin outp 8000, x
end.
