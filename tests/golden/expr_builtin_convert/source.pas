program t(p);
var f: boolean;
var b: byte;
var c: char;
var w: word;
var i: integer;
var r: real;
begin
c := chr(f);
c := chr(b);
c := chr(w);
w := ord(f);
w := ord(b);
w := ord(w);
w := wrd(b);
w := wrd(w);
c := chr(r);
w := ord(r);
w := ord(b) + w;
if ord(i) < 0 then w := 1
end.
