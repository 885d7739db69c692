program demo(port);
procedure r(a: real; b: word);
begin end;
begin
  r
end.
