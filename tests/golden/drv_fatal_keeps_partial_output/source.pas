program p(a);
var v: word;
var w: text;
