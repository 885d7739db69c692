program demo(port);
var x: word;
begin
  _asm ld ax, #5
  ; _asm
  ; _asm	nop ; 100% %s
  ; _asm  sjmp ll1
  ; x := 1
end.
