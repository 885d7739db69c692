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
b:	DSB 1
	DSB 1
w:	DSW 1
r:	DSD 1

CSEG

_main:
	ld bx, #b
	ld ax, #8002
	ldb al, [ax]
	stb al, [bx]
	ld bx, #w
	ld ax, #8002
	ld ax, [ax]
	st ax, [bx]
	ld bx, #b
	ld ax, w[r0]
	ld dx, #1
	add ax, dx
	ldb al, [ax]
	stb al, [bx]
	ld bx, #w
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld ax, [ax]
	st ax, [bx]
	ld bx, #8002
	ldb bl, [bx]
	ldb al, #5
	subb bl, al
	je ll3
	ldb bl, #0FFh
ll3:
	notb bl
	cmpb bl, #0
	je ll1
	ld bx, #w
	ld ax, #0
	st ax, [bx]
ll1:
	ret
;;
END ;;_main
