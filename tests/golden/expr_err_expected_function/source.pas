program t(port);
var w: word;
var r: real;
var f: boolean;
procedure p; begin end;
begin
w := p(1)
end.
