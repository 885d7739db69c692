interface;
unit ampapp uses gain;
procedure amplify(x: word);
end;
program amp(port);
const step = 7;
var v: byte;
var w: word;
begin
  v := 1;
  w := step;
  amplify(w);
  amplify(w + w)
end.
