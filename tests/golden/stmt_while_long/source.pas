program demo(port);
var c: boolean;
var x: word;
begin
  while c do begin x := 1; x := 2 end
end.
