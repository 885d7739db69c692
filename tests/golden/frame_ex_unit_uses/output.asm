;;OVIK96 Output

#INCLUDE lcd.A96

#INCLUDE keys.A96

DSEG

CSEG
