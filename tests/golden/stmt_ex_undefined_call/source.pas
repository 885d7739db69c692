program demo(port);
begin
  foo
end.
