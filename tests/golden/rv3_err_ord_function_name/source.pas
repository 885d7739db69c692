program t(port);
var x: word;
function f: word;
begin end;
begin
x := ord(f)
end.
