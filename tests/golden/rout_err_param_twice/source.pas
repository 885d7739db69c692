program demo(port);
procedure p(a: word;
  a: byte);
begin end;
begin end.
