# pi_motor: PI speed loop of a DC motor. The tachometer gives the speed,
# the error feeds a clamped integral, and the drive (proportional part
# plus integral part) is clamped to a PWM duty of 0..255.
# in: 0, 120, 300, 450, 520, 560, 540, 505, 498, 500, 501, 499
program pimotor(tacho, pwm);
const target = 500;
const kp_div = 4;
const ki_div = 16;
var integral: integer;
var speed, error, drive: integer;
var duty: byte;
var step: word;

function clamp(v, lo, hi: integer): integer;
begin
  if v < lo then clamp := lo
  else if v > hi then clamp := hi
  else clamp := v
end;

procedure control;
begin
  error := target - speed;
  integral := clamp(integral + error, -2000, 2000);
  drive := error div kp_div + integral div ki_div;
  duty := clamp(drive, 0, 255)
end;

begin
  integral := 0;
  step := 0;
  while step < 12 do
  begin
    speed := inpw(8100);
    control;
    outp(8000, duty);
    outpw(8002, integral);
    step := step + 1
  end
end.
