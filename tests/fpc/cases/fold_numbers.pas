# Numbers are 0..65535 unless negated, also where -O folds them: a relation
# of two numbers, a remainder of two numbers in a sum, a number above 32767
# added to a byte and divided, and a negated byte minus a number stored in
# a sint.
# in: 10, 45, 0
program numbers(inputs, results);
var b: byte;
var s: sint;
var w: word;
var f: boolean;

begin
  b := inp(8100);
  w := inpw(8100);
  f := 39760 < 17;
  outp(8000, ord(f));
  outpw(8004, (48687 + b) mod w);
  s := -b - 223;
  outp(8006, s);
  b := inp(8100);
  s := 28;
  outpw(8008, s mod (63077 mod 2235 + b))
end.
