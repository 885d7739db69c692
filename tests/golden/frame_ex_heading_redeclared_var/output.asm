;;OVIK96 Output

DSEG
