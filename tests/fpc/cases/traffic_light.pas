# traffic_light: pedestrian crossing, one tick per input (the button). The
# lamp port has bit 0 red, bit 1 amber, bit 2 green, bit 3 walk.
# States: 0 green for cars, 1 amber, 2 red with walk, 3 red and amber.
# in: 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0
program crossing(button, lamps);
const ticks = 20;
var state: byte;
var timer: word;
var request: byte;
var tick: word;

function lamps_of(s: byte): byte;
begin
  if s = 0 then lamps_of := 4
  else if s = 1 then lamps_of := 2
  else if s = 2 then lamps_of := 9
  else lamps_of := 3
end;

procedure next_state;
begin
  if state = 0 then
  begin
    if (request <> 0) and (timer >= 2) then begin state := 1; timer := 0 end
  end
  else if state = 1 then
  begin
    if timer >= 2 then begin state := 2; timer := 0; request := 0 end
  end
  else if state = 2 then
  begin
    if timer >= 5 then begin state := 3; timer := 0 end
  end
  else if timer >= 1 then begin state := 0; timer := 0 end
end;

begin
  state := 0;
  timer := 0;
  request := 0;
  tick := 0;
  while tick < ticks do
  begin
    if inp(8100) <> 0 then request := 1;
    timer := timer + 1;
    next_state;
    outp(8000, lamps_of(state));
    tick := tick + 1
  end
end.
