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
x:	DSW 1
b:	DSB 1
f:	DSB 1

CSEG

_main:
	ld bx, #x
	ld ax, w[r0]
	ldb dl, b[r0]
	ldbze dx, dl
	add dx, #00001h
	add ax, dx
	st ax, [bx]
	ld bx, #x
	ldb al, b[r0]
	ldbze ax, al
	add ax, w[r0]
	add ax, #00002h
	st ax, [bx]
	ld bx, #f
	ldb al, b[r0]
	ldbze ax, al
	add ax, #00001h
	ld dx, w[r0]
	sub ax, dx
	subcb al, al
	stb al, [bx]
	ret
;;
END ;;_main
