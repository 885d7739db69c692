program p(a);
begin
end.
