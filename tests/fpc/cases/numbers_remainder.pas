# The remainder of two numbers: 63077 mod 2235 = 497 (2235 * 28 = 62580).
# in: 0
program remainder(inputs, results);
var w: word;

begin
  w := inpw(8100);
  outpw(8000, 63077 mod 2235 + w)
end.
