;;OVIK96 Output

RSEG

ORG 00h
r0:	DSW 1

ORG 18h
sp:	DSW 1

ORG 20h
bp:	DSW 1
bx:	DSW 1
bl	EQU bx
bh	EQU bx+1
ax:	DSW 1
al	EQU ax
ah	EQU ax+1
dx:	DSW 1
dl	EQU dx
dh	EQU dx+1
cx:	DSW 1
cl	EQU cx
ch	EQU cx+1
r28h	EQU cx
r2Ah:	DSW 1
r2Ch:	DSW 1
r2Eh:	DSW 1

DSEG
	ORG 0400h

CSEG 2080h
	ljmp _main

DSEG
f:	DSB 1
b:	DSB 1
c:	DSB 1
	DSB 1
w:	DSW 1
i:	DSW 1
r:	DSD 1

CSEG

_main:
	ld bx, #c
	ldb al, f[r0]
	andb al, #1
	stb al, [bx]
	ld bx, #c
	ldb al, b[r0]
	stb al, [bx]
	ld bx, #c
	ld ax, w[r0]
	and ax, #255
	stb al, [bx]
	ld bx, #w
	ldb al, f[r0]
	and ax, #1
	st ax, [bx]
	ld bx, #w
	ldb al, b[r0]
	ldbze ax, al
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	st ax, [bx]
	ld bx, #w
	ldb al, b[r0]
	ldbze ax, al
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	st ax, [bx]
	ld bx, #c
	ld ax, r[r0]
	ld dx, r+2[r0]
	and ax, #255
	stb al, [bx]
	ld bx, #w
	ld ax, r[r0]
	ld dx, r+2[r0]
	st ax, [bx]
	ld bx, #w
	ldb al, b[r0]
	ldbze ax, al
	ld dx, w[r0]
	add ax, dx
	st ax, [bx]
	ld bx, i[r0]
	ld ax, #0
	cmp bx, ax
	jlt ll3
	ldb bl, #0
	sjmp ll4
ll3:
	ldb bl, #0FFh
ll4:
	cmpb bl, #0
	je ll1
	ld bx, #w
	ld ax, #1
	st ax, [bx]
ll1:
	ret
;;
END ;;_main
