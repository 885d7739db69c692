program demo(port);
function f:
  begin
begin end.
