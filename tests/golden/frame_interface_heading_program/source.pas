interface; unit io uses lcd; procedure put(c: byte); end;
program p(a); begin end.