# packet_checksum: framed packets (a length byte, the payload, a check byte
# that makes the byte sum of the whole frame 0). Each packet is answered
# with ACK (6) or NAK (21) and the Fletcher-16 sum of its payload.
# in: 3, 10, 20, 30, 193
# in: 4, 255, 255, 1, 2, 0
# in: 2, 128, 128, 254
# in: 0, 0
program packets(link, status);
var payload: array [0..15] of byte;
var len: byte;
var sum: byte;
var sum1, sum2: word;
var packet: byte;
var ok: boolean;

function read_packet(port: word): boolean;
var i: byte;
var check: byte;
begin
  len := inp(port);
  sum := len;
  i := 0;
  while i < len do
  begin
    payload[i] := inp(port);
    sum := sum + payload[i];
    i := i + 1
  end;
  check := inp(port);
  sum := sum + check;
  read_packet := sum = 0
end;

procedure fletcher;
var i: byte;
begin
  sum1 := 0;
  sum2 := 0;
  i := 0;
  while i < len do
  begin
    sum1 := (sum1 + payload[i]) mod 255;
    sum2 := (sum2 + sum1) mod 255;
    i := i + 1
  end
end;

begin
  packet := 0;
  while packet < 4 do
  begin
    ok := read_packet(8100);
    if ok then outp(8000, 6) else outp(8000, 21);
    fletcher;
    outpw(8002, sum2 shl 8 or sum1);
    packet := packet + 1
  end
end.
