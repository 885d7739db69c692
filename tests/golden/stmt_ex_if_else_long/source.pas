program demo(port);
var c: boolean;
var x, y: word;
begin
  if c then begin x := 1 end else y := 2
end.
