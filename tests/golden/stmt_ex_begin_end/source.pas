program demo(port);
begin
  begin end
end.
