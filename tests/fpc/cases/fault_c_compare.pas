# fault_c_compare: a comparison compares the values of its operands: mixed
# signed and unsigned operands, and signed orderings across overflow of
# the difference. Port 8000 + n gets 1 for true, 0 for false.
# in: 40000, -1, 200, 255, -30000, 30000
program compare(inputs, flags);
var w: word;
var i: integer;
var b: byte;
var s: sint;
var j, k: integer;
var vb: byte;
var vi: integer;

procedure flag(port: word; f: boolean);
begin
  if f then outp(port, 1) else outp(port, 0)
end;

begin
  w := inpw(8100);
  i := inpw(8100);
  b := inp(8100);
  s := inp(8100);
  j := inpw(8100);
  k := inpw(8100);
  flag(8000, w > i);
  flag(8001, i < w);
  flag(8002, b > s);
  flag(8003, s < b);
  flag(8004, j < k);
  flag(8005, k > j);
  flag(8006, j >= k);
  flag(8007, k <= j);
  vb := 5;
  flag(8008, vb < w);
  vi := 188;
  vb := 192;
  flag(8009, ord(vb) - vi >= not vi);
  flag(8010, s < 0);
  flag(8011, w >= 32768)
end.
