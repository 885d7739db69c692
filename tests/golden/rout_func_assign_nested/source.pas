program demo(port);
function f: word;
procedure g;
begin
  f := 2
end;
begin end;
begin end.
