# gain: a unit whose constants follow the code of whatever the program
# includes before it.
implementation of gain;
const factor = 3;
const offset = 1000;
var last: word;

procedure amplify(x: word);
begin
  last := x * factor + offset;
  outpw(8000, last)
end;
.
