program t(port);
var w: word;
var r: real;
var f: boolean;
begin
w := w shr f;
w := f / w;
w := w div f;
r := r or w;
r := r xor w;
w := f shr w
end.
