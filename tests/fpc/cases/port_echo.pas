# port_echo: copies input words to the output port, adding a running count
# in: 5, 300, 65535
program echo(inport, outport);
var n, v: word;
begin
  n := 0;
  while n < 3 do
  begin
    v := inpw(8100);
    outpw(8000, v + n);
    n := n + 1
  end
end.
