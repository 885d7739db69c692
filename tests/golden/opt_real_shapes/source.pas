program t(p);
var r, s: real;
var w, v: word;
procedure q;
var lr: real;
begin
lr := lr + r;
lr := r - lr
end;
begin
r := r + s;
r := r - s;
r := w + s;
r := (w / v) + 5;
r := (w / v) - 5;
r := (w / v) * 4;
r := (w / v) div 8;
r := r * s;
r := (w / v) shl v
end.
