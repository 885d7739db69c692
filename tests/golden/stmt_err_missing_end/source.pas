program demo(port);
var x: word;
var c: boolean;
procedure p; begin end;
begin begin x := 1 x := 2
end.
