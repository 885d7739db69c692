program demo(port);
var x: word;
var c: boolean;
procedure p; begin end;
begin while c x := 1
end.
