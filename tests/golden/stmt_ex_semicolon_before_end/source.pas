program demo(port);
var x: word;
begin x := 1;
end.
