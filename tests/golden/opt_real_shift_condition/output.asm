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
v:	DSW 1

CSEG

_main:
	ld bx, w[r0]
	ld ax, #0
	ld dx, v[r0]
	ld cx, dx
	ld dx, #0
	divu ax, cx
	xor bx, ax
	xor ax, bx
	xor bx, ax
	divu ax, cx
	xor bx, ax
	xor ax, bx
	xor bx, ax
	ld dx, ax
	ld ax, bx
	shll ax, #1
	ld bx, ax
	ld ax, dx
	ld dx, w[r0]
	ld cx, #0
	sub bx, dx
	subc bx+2, dx+2
	jh ll3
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
	ld bx, w[r0]
	ld ax, #0
	ld dx, v[r0]
	ld cx, dx
	ld dx, #0
	divu ax, cx
	xor bx, ax
	xor ax, bx
	xor bx, ax
	divu ax, cx
	xor bx, ax
	xor ax, bx
	xor bx, ax
	ld dx, v[r0]
	push bx
	ld bx, dx
	ld dx, ax
	pop ax
	shll ax, bl
	ld bx, ax
	ld ax, dx
	ld dx, #0
	ld cx, dx
	shra cx, #15
	sub bx, dx
	subc bx+2, dx+2
	je ll8
	ldb bl, #0
	sjmp ll9
ll8:
	ldb bl, #0FFh
ll9:
	cmpb bl, #0
	je ll5
	ld bx, #w
	ld ax, #2
	st ax, [bx]
ll5:
	ret
;;
END ;;_main
