program demo(port);
var c: boolean;
var x: word;
begin
  if c then x := 1;
  if c then x := 2 else x := 3
end.
