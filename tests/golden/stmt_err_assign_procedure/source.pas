program demo(port);
var x: word;
var c: boolean;
procedure p; begin end;
begin p := 1
end.
