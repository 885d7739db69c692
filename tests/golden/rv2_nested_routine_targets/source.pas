program demo(port);
procedure outer(n: word);
var k: byte;
  function inner(a: word; b: byte): word;
  var t: array [1..3] of integer;
  var c: char;
  begin
    inner := 5;
    t[2] := 6;
    b := 7;
    _asm nop
  end;
begin
  k := 1;
  inner
end;
begin
  outer
end.
