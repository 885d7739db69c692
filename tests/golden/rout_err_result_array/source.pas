program demo(port);
function f: array [0..1] of word;
begin end;
begin end.
