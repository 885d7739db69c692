program t(port);
var x: word;
var b: byte;
function f: word;
begin end;
begin
x := f();
b := inp(f());
x := not f();
x := -f()
end.
