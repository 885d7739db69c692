program demo(port);
function fb: boolean;
var v: byte;
begin
  fb := 1
end;
function fw(a: word): word;
var v: byte;
begin
  fw := a
end;
function fr: real;
var v: byte;
begin end;
begin
  fr
end.
