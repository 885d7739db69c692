# fault_h_call_args: arguments of call statements are folded like every
# other expression under -O: show(n - 1) passes n - 1.
# in: 10
program calls(inputs, outputs);
var n: word;
var r: word;

procedure show(v: word);
begin
  outpw(8000, v)
end;

procedure show2(port, v: word);
begin
  outpw(port, v)
end;

function twice(v: word): word;
begin
  twice := v + v
end;

begin
  n := inpw(8100);
  show(n - 1);
  show(2 + 3);
  show(n - 2 - 3);
  show2(8002, n - 1);
  r := twice(n - 1);
  outpw(8004, r);
  twice(n - 5)
end.
