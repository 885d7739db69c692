unit u interface; uses lcd;
program p(a);
const k = 7;
var v: byte;
begin end.