program demo(port);
var x: word;
var c: boolean;
procedure p; begin end;
begin outpw(8000, x;
end.
