# scale: conversion routines for an analog front end. This file is a unit
# implementation: compile it on its own into scale.A96, next to the
# program that uses it (see meter.pas and README.md).
#
# The routines use no if, while, repeat or comparison, so they need no
# labels; a unit's labels would carry its name (ll1@millivolts), so they
# could not clash with those of the program either.
implementation;
var conversions: word;

# millivolts of a raw 8-bit reading, 20 mV per count
function millivolts(raw: word): word;
begin
  millivolts := raw * 20;
  conversions := conversions + 1
end;

# the mean of two readings
function mean(a, b: word): word;
begin
  mean := (a + b) shr 1
end;

# writes a word value to a display port
procedure show(port, value: word);
begin
  outpw(port, value)
end;
.
