program demo(port);
begin
  _asm nop
#x
#y
  ; zz
end.
