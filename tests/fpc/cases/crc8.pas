# crc8: CRC-8 (polynomial 07h, initial value 0) of each message; a message
# is a length byte and that many data bytes; the CRC is sent after it.
# in: 3, 49, 50, 51
# in: 1, 0
# in: 4, 222, 173, 190, 239
program crccheck(link, crcport);
var crc: byte;
var len: byte;
var n: byte;

function crc_update(c, data: byte): byte;
var bit: byte;
begin
  c := c xor data;
  bit := 0;
  while bit < 8 do
  begin
    if c >= 128 then c := (c shl 1) xor 7 else c := c shl 1;
    bit := bit + 1
  end;
  crc_update := c
end;

begin
  n := 0;
  while n < 3 do
  begin
    len := inp(8100);
    crc := 0;
    while len > 0 do
    begin
      crc := crc_update(crc, inp(8100));
      len := len - 1
    end;
    outp(8000, crc);
    n := n + 1
  end
end.
