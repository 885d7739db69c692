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
w:	DSW 1
r:	DSD 1
f:	DSB 1

CSEG

_main:
	ld bx, #w
	ld ax, #5
	st ax, [bx]
	ld bx, #r
	ld ax, w[r0]
	neg ax
	ld dx, ax
	shra dx, #15
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #f
	ld ax, w[r0]
	ld dx, #0
	ld cx, w[r0]
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	ld cx, #09C40h
	ld r2Ah, #0
	sub ax, cx
	subc ax+2, cx+2
	jlt ll1
	ldb al, #0
	sjmp ll2
ll1:
	ldb al, #0FFh
ll2:
	stb al, [bx]
	ld bx, #f
	ld ax, w[r0]
	ld dx, #0
	ld cx, w[r0]
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	ld cx, w[r0]
	ld r2Ah, #0
	sub ax, cx
	subc ax+2, cx+2
	ld cx, w[r0]
	ld r2Ah, #0
	sub ax, cx
	subc ax+2, cx+2
	jlt ll3
	ldb al, #0
	sjmp ll4
ll3:
	ldb al, #0FFh
ll4:
	stb al, [bx]
	ret
;;
END ;;_main
