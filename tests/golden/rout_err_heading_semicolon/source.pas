interface; unit io
procedure put(y: word)
end;
program demo(port);
begin end.
