program t(p);
var w: word;
var i: integer;
var b, c: byte;
var s: sint;
begin
i := b and s;
w := c xor s;
i := ord(s);
w := not (b + c);
i := s shr w
end.
