# soft_start: a PWM duty ramps towards the target set by a potentiometer,
# by at most maxstep per tick; the helper is a routine nested in the ramp.
# in: 200, 200, 200, 200, 50, 50, 50, 255, 0, 0
program softstart(pot, pwm);
const maxstep = 40;
var duty: byte;
var target: byte;
var n: byte;

procedure ramp;
  function toward(cur, goal: byte): byte;
  var d: integer;
  begin
    d := goal - cur;
    if d > maxstep then d := maxstep;
    if d < -maxstep then d := -maxstep;
    toward := cur + d
  end;
begin
  duty := toward(duty, target)
end;

begin
  duty := 0;
  n := 0;
  while n < 10 do
  begin
    target := inp(8100);
    ramp;
    outp(8000, duty);
    n := n + 1
  end
end.
