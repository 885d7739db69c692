program demo(port);
procedure p(n: word);
var v: word;
procedure q;
var w: word;
begin
  w :=
    n
end;
begin q end;
begin p(1) end.
