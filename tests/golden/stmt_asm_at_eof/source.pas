program demo(port);
begin
  _asm