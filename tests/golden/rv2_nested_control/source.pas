program demo(port);
var a, b: boolean;
var x: word;
begin
  if a then if b then x := 1 else x := 2;
  repeat
    while a do begin x := 3 end
  until b;
  if a then begin end else if b then x := 4
end.
