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
b1:	DSB 1
b2:	DSB 1
w:	DSW 1
f:	DSB 1

CSEG

_main:
	ld bx, #w
	ldb al, b1[r0]
	ldbze ax, al
	ldb dl, b2[r0]
	ldbze dx, dl
	add ax, dx
	st ax, [bx]
	ld bx, #f
	ldb al, b1[r0]
	ldbze ax, al
	ld dx, #3
	mul ax, dx
	ld dx, #255
	cmp ax, dx
	jh ll3
	ldb al, #0
	sjmp ll4
ll3:
	ldb al, #0FFh
ll4:
	stb al, [bx]
	ld bx, #b1
	ldb al, b1[r0]
	ldb dl, b2[r0]
	addb al, dl
	stb al, [bx]
	ret
;;
END ;;_main
