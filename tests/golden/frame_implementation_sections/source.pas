implementation;
const k = 5;
var v: word;
procedure q; begin end;
.