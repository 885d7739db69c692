# header
program p(a);
#x
#y
var q: string;