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
i:	DSW 1
b:	DSB 1
c:	DSB 1
s:	DSB 1

CSEG

_main:
	ld bx, #i
	ldb al, b[r0]
	ldbze ax, al
	ldb dl, s[r0]
	ldbse dx, dl
	and ax, dx
	st ax, [bx]
	ld bx, #w
	ldb al, c[r0]
	ldbze ax, al
	ldb dl, s[r0]
	ldbse dx, dl
	xor ax, dx
	st ax, [bx]
	ld bx, #i
	ldb al, s[r0]
	ldbse ax, al
	st ax, [bx]
	ld bx, #w
	ldb al, b[r0]
	ldbze ax, al
	ldb dl, c[r0]
	ldbze dx, dl
	add ax, dx
	not ax
	st ax, [bx]
	ld bx, #i
	ldb al, s[r0]
	ld dx, w[r0]
	and dx, #255
	shrb al, dl
	ldbse ax, al
	st ax, [bx]
	ret
;;
END ;;_main
