# fault_m_nested_access: nested routines use the parameters and variables
# of the routines around them, also when the outer routine recurses.
# in: 3, 5
program nested(inputs, outputs);
var n: word;

procedure weigh(factor: word);
var total: word;
  procedure add(v: word);
  begin
    total := total + v * factor
  end;
begin
  total := 0;
  add(1);
  add(2);
  add(3);
  outpw(8000, total)
end;

function fact(k: word): word;
  function below: word;
  begin
    below := k - 1
  end;
begin
  if k = 0 then fact := 1 else fact := k * fact(below)
end;

begin
  n := inpw(8100);
  weigh(n);
  n := inpw(8100);
  outpw(8002, fact(n))
end.
