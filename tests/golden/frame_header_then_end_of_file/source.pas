unit u interface;
