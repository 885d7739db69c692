;;OVIK96 Output

DSEG

CSEG
