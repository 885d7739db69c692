# stepper_driver: half-step drive of a unipolar stepper. Each command is a
# signed number of steps; every step puts the coil pattern out, and the
# position after each command goes to the next port.
# in: 5, -3, 10, -12, 0
program stepper(commands, coils);
var phases: array [0..7] of byte;
var phase: byte;
var position: integer;
var cmd: integer;
var n: byte;

procedure init_phases;
begin
  phases[0] := 1; phases[1] := 3; phases[2] := 2; phases[3] := 6;
  phases[4] := 4; phases[5] := 12; phases[6] := 8; phases[7] := 9
end;

procedure step(dir: sint);
begin
  phase := (phase + dir) and 7;
  position := position + dir;
  outp(8000, phases[phase])
end;

procedure move(count: integer);
begin
  while count > 0 do
  begin
    step(1);
    count := count - 1
  end;
  while count < 0 do
  begin
    step(-1);
    count := count + 1
  end
end;

begin
  init_phases;
  phase := 0;
  position := 0;
  n := 0;
  while n < 5 do
  begin
    cmd := inpw(8100);
    move(cmd);
    outpw(8002, position);
    n := n + 1
  end
end.
