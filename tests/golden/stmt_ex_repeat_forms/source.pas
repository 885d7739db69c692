program demo(port);
var c: boolean;
var x, y: word;
begin
  repeat begin x := 1 end until c;
  repeat x := 1; begin y := 2 end until c
end.
