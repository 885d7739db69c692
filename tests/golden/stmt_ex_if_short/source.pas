program demo(port);
var c: boolean;
var x: word;
begin
  if c then x := 1
end.
