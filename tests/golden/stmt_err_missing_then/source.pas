program demo(port);
var x: word;
var c: boolean;
procedure p; begin end;
begin if c x := 1
end.
