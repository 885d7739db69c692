program demo(port);
var i, n: word;
var c: boolean;
begin
  if c then i := 0;
  if c then n := 0;
  while i < n do i := i + 1
end.
