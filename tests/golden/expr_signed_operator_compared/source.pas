program t(p);
var w: word;
var i: integer;
var b: byte;
var f: boolean;
begin
f := i >= -w shl b
end.
