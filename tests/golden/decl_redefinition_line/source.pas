program t(port);
var a: byte;
var a: word;