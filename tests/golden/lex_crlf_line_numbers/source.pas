program p(a);

var x: string;
