;;OVIK96 Output
k:	DW 5

DSEG
v:	DSW 1

CSEG


_q:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret
