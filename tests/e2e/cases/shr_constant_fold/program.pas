# shr of a constant whose top bit is set.
program shrfold(port);
var r: word;
begin
  r := 40000 shr 4
end.
