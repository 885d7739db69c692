# fault_f_temporaries: right-nested expressions that need temporaries past
# r2Eh, of words and of bytes.
# in: 1, 2, 3, 4, 5, 6, 7, 8
program temps(inputs, outputs);
var a, b, c, d, e, f, g, h: word;
var b1, b2, b3, b4, b5, b6: byte;

begin
  a := inpw(8100); b := inpw(8100); c := inpw(8100); d := inpw(8100);
  e := inpw(8100); f := inpw(8100); g := inpw(8100); h := inpw(8100);
  outpw(8000, a + (b + (c + (d + (e + (f + (g + h)))))));
  outpw(8002, a * (b + (c * (d + (e * (f - (g - h)))))));
  b1 := 10; b2 := 20; b3 := 30; b4 := 40; b5 := 50; b6 := 60;
  outp(8004, b1 + (b2 + (b3 + (b4 + (b5 + b6)))));
  outp(8005, b6 - (b5 - (b4 - (b3 - (b2 - b1)))))
end.
