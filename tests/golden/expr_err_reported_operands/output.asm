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
	ld ax, w[r0]
	ldb dl, f[r0]
	and dx, #1
	shr ax, dx
	st ax, [bx]
	ld bx, #w
	ldb al, f[r0]
	and ax, #1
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
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	ldb dl, f[r0]
	and dx, #1
	ld cx, dx
	ld dx, #0
	divu ax, cx
	st ax, [bx]
	ld bx, #r
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld cx, w[r0]
	ld r2Ah, #0
	or ax, cx
	or ax+2, cx+2
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld cx, w[r0]
	ld r2Ah, #0
	xor ax, cx
	xor ax+2, cx+2
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #w
	ldb al, f[r0]
	and ax, #1
	ld dx, w[r0]
	shr ax, dx
	st ax, [bx]
	ret
;;
END ;;_main
