# Shift counts held in plain variables.
program shiftvar(port);
var w, c, r: word;
begin
  w := 1234;
  c := 3;
  r := w shl c
end.
