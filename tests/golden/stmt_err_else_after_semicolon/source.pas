program demo(port);
var x: word;
var c: boolean;
procedure p; begin end;
begin if c then x := 1; else x := 2
end.
