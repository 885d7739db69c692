program demo(port);
var x: word;
begin x := x + 1 end.
