;;OVIK96 Output
k:	DW 5

DSEG
v:	DSW 1

CSEG


_tick:
	push bp
	push bx
	ld bp, sp
	ld bx, #v
	ldb al, k[r0]
	ldb ah, k+1[r0]
	st ax, [bx]
	ld bx, #v
	ld ax, v[r0]
	ldb dl, k[r0]
	ldb dh, k+1[r0]
	add ax, dx
	st ax, [bx]
	ld bx, #k
	ld ax, v[r0]
	stb al, [bx]
	stb ah, [bx+1]
	ld sp, bp
	pop bx
	pop bp
	ret
