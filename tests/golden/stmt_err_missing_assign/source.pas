program demo(port);
var x: word;
var c: boolean;
procedure p; begin end;
begin x[1] 2
end.
