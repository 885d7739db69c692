program demo(port);
function f;
begin end;
begin end.
