program t(p);
var w, v: word;
var f: boolean;
begin
w := 2 + 3 * 4;
f := 1 < 2;
f := 40000 > 1;
w := w * 1;
w := 0 + w;
w := w + 0;
w := w - 0;
w := w div 1;
w := w * 0;
w := w mod 1;
w := w * 8;
w := w * 256;
w := w div 256;
w := w mod 16;
w := w mod 256;
w := (w + 2) + 3;
w := (w + 2) + v;
w := (5 - w) + 3;
w := w * 3 * 5;
w := w + (-v);
w := (-w) + v;
w := w - (-v);
f := 3 = w;
f := 3 < w;
w := not 0;
w := -7 div 2;
w := -7 mod 2;
w := 1 shl 16;
w := -2 shr 1;
w := v + 10 / 2;
w := (0 - 32767 - 1) div -1;
w := (0 - 32767 - 1) mod -1;
w := 1 shl 35;
f := not (1 < 2)
end.
