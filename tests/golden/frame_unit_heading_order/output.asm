;;OVIK96 Output
n@put EQU 00006h
c@put EQU 00008h

#INCLUDE lcd.A96

DSEG

CSEG
