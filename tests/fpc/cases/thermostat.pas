# thermostat: heater relay with hysteresis around a setpoint. Temperatures
# arrive in tenths of a degree as signed words; the relay port gets bit 0
# for the heater and bit 7 for a frost alarm, the next port the error.
# in: 180, 195, 199, 201, 210, 206, 204, 203, 199, 185, -50, 0
program thermo(sensor, outputs);
const setpoint = 200;
const band = 5;
var heater: byte;
var temp, err: integer;
var n: byte;

function relay_bits(heat: byte; frost: boolean): byte;
var bits: byte;
begin
  bits := heat;
  if frost then bits := bits or 128;
  relay_bits := bits
end;

begin
  heater := 0;
  n := 0;
  while n < 12 do
  begin
    temp := inpw(8100);
    err := setpoint - temp;
    if temp < setpoint - band then heater := 1
    else if temp > setpoint + band then heater := 0;
    outp(8000, relay_bits(heater, temp < 0));
    outpw(8002, err);
    n := n + 1
  end
end.
