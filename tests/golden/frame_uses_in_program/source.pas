unit u interface; uses lcd, keys;
program p(a); begin end.