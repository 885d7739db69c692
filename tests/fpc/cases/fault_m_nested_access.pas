# fault_m_nested_access: nested routines use the parameters and variables
# of the routines around them (reads, stores, elements, bytes, four-byte
# values, an enclosing function's result), two levels out, from siblings,
# and through recursion of the outer routine and of the nested one.
# in: 3, 5, 2, 4
program nested(inputs, outputs);
var n: word;

procedure weigh(factor: word);
var total: word;
  procedure add(v: word);
  begin
    total := v * factor + total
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

function scale(x: word): word;
var lut: array [0..5] of word;
var acc: real;
var start: word;
var bias, spare: byte;
  procedure fill(i: word);
  begin
    lut[i] := x * i;
    acc := acc + i
  end;
  procedure setresult(v: word);
  begin
    scale := v + bias;
    bias := 9
  end;
  function deep(j: word): word;
    function deeper: word;
    begin
      deeper := lut[j] + x
    end;
  begin
    deep := deeper
  end;
  procedure both;
  begin
    fill(4);
    outpw(8004, deep(4))
  end;
begin
  bias := 7;
  start := 65530;
  acc := start;
  fill(0);
  fill(1);
  fill(2);
  fill(3);
  setresult(lut[2]);
  outp(8006, bias);
  outpw(8008, deep(3));
  both;
  outpw(8010, acc);
  if acc > start then outp(8012, 1) else outp(8012, 0)
end;

procedure countdown(m: word);
var k: word;
  procedure show;
  begin
    outpw(8014, m)
  end;
begin
  if m > 0 then
  begin
    k := m - 1;
    countdown(k)
  end;
  show
end;

function sumto(limit: word): word;
var s: word;
var next: word;
  procedure step(i: word);
  begin
    s := s + i;
    if i < limit then
    begin
      next := i + 1;
      step(next)
    end
  end;
begin
  s := 0;
  step(1);
  sumto := s
end;

begin
  n := inpw(8100);
  weigh(n);
  n := inpw(8100);
  outpw(8002, fact(n));
  n := inpw(8100);
  outpw(8016, scale(n));
  n := inpw(8100);
  countdown(n);
  outpw(8018, sumto(n))
end.
