# battery_monitor: coulomb counter of a 2000 mAh cell. Each one-minute tick
# reads the signed current in mA (positive is discharge); the charge is
# kept in mA*s as a four-byte value. The remaining mAh and a low-charge
# flag (below 20 %) go out.
# in: 1000, 1000, 2000, -500, 30000, 30000, 30000, 0, -3000, 1500
program battery(current, gauge);
const tick_s = 60;
var charge: real;
var capacity: real;
var dq: real;
var ma: integer;
var n: byte;
var mah: integer;

begin
  capacity := 2000;
  charge := capacity * 3600;
  n := 0;
  while n < 10 do
  begin
    ma := inpw(8100);
    dq := ma;
    charge := charge - dq * tick_s;
    mah := charge / 3600;
    outpw(8000, mah);
    if charge < capacity * 720 then outp(8002, 1) else outp(8002, 0);
    n := n + 1
  end
end.
