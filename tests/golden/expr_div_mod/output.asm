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
w1:	DSW 1
w2:	DSW 1
b1:	DSB 1
b2:	DSB 1

CSEG

_main:
	ld bx, #w1
	ld ax, w1[r0]
	ld dx, w2[r0]
	ld cx, dx
	ld dx, #0
	divu ax, cx
	st ax, [bx]
	ld bx, #w1
	ld ax, w1[r0]
	ld dx, w2[r0]
	ld cx, dx
	ld dx, #0
	divu ax, cx
	ld ax, dx
	st ax, [bx]
	ld bx, #b1
	ldb al, b1[r0]
	ldb dl, b2[r0]
	ldbze ax, al
	divub ax, dl
	stb al, [bx]
	ld bx, #b1
	ldb al, b1[r0]
	ldb dl, b2[r0]
	ldbze ax, al
	divub ax, dl
	ldb al, ah
	stb al, [bx]
	ldb bl, b1[r0]
	ldb al, b2[r0]
	ldbze bx, bl
	divub bx, al
	ldb bl, bh
	cmpb bl, #0
	je ll1
	ld bx, #w1
	ld ax, #0
	st ax, [bx]
ll1:
	ret
;;
END ;;_main
