;;OVIK96 Output

DSEG
v:	DSW 1

CSEG


_tick:
	push bp
	push bx
	ld bp, sp
	ld bx, v[r0]
	ld ax, #3
	sub bx, ax
	je ll3@io
	ldb bl, #0FFh
ll3@io:
	notb bl
	cmpb bl, #0
	jne nll1@io
	sjmp ll1@io
nll1@io:
	ld bx, #v
	ld ax, #0
	st ax, [bx]
ll1@io:
	ld sp, bp
	pop bx
	pop bp
	ret
