program demo(port);
var b: byte;
var w: word;
begin
  outp(8000, b);
  outpw(8002, w)
end.
