# Port reads and writes: inp, inpw, outp, outpw, with constant, named and
# computed port addresses.
program ports(port);
const dataport = 8004;
var b, i: byte;
var w, sum: word;
begin
  b := inp(8002);
  outp(8000, b + 1);
  w := inpw(8004);
  outpw(8006, w + 1000);
  sum := 0;
  i := 0;
  while i < 3 do
  begin
    sum := sum + inp(8002);
    i := i + 1
  end;
  outpw(dataport, sum);
  outp(8000 + 1, 255)
end.
