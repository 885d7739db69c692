# fault_l_folded_relation: under -O a folded relation keeps its truth value
# and not of a true one is false.
program folded(outputs);
var f: boolean;
var g: boolean;

procedure flag(port: word; v: boolean);
begin
  if v then outp(port, 1) else outp(port, 0)
end;

begin
  f := 1 < 2;
  flag(8000, f);
  f := not (1 < 2);
  flag(8001, f);
  g := not (3 = 4);
  flag(8002, g);
  if not (2 > 1) then outp(8003, 1) else outp(8003, 0);
  f := (1 < 2) and (3 > 2);
  flag(8004, f)
end.
