# Recursive functions: each call has its own frame.
program recursion(port);
function fact(n: integer): integer;
begin
  if n <= 1 then fact := 1 else fact := n * fact(n - 1)
end;
function fib(n: integer): integer;
begin
  if n < 2 then fib := n else fib := fib(n - 1) + fib(n - 2)
end;
begin
  outpw(8000, fact(7));
  outpw(8000, fact(8));
  outpw(8000, fib(10));
  outpw(8000, fib(1))
end.
