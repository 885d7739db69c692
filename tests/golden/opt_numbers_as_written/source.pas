program t(p);
var b: byte; var s: sint; var w: word; var f: boolean;
begin
f := 39760 < 17;
w := 63077 mod 2235;
w := (48687 + b) mod w;
w := (b + 48687) mod w;
s := -b - 223
end.
