# A repeat loop and an if whose bodies are longer than a conditional jump
# reaches: the assembler rewrites the jumps back to the loop's start and over
# the if's body. The loop runs 3 times; each round adds 1 to a .. h (eight
# statements, written twice) and writes a to the port.
program longloop(port);
var a, b, c, d, e, f, g, h, n: word;
begin
  a := 0; b := 0; c := 0; d := 0; e := 0; f := 0; g := 0; h := 0;
  n := 0;
  repeat
    n := n + 1;
    if n < 10 then
    begin
      a := a + 1; b := b + 1; c := c + 1; d := d + 1;
      e := e + 1; f := f + 1; g := g + 1; h := h + 1;
      a := a + 1; b := b + 1; c := c + 1; d := d + 1;
      e := e + 1; f := f + 1; g := g + 1; h := h + 1
    end;
    outpw(8000, a)
  until n = 3;
  outpw(8000, h)
end.
