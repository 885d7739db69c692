program demo(port);
procedure p(n: word);
var v: word;
procedure q;
var w: word;
begin
  v := 1
end;
begin q end;
begin p(1) end.
