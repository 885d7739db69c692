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
r:	DSD 1
s:	DSD 1
w:	DSW 1
i:	DSW 1
c:	DSB 1

CSEG

_main:
	ld bx, #r
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld cx, s[r0]
	ld r2Ah, s+2[r0]
	sub ax, cx
	subc ax+2, cx+2
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld cx, s[r0]
	ld r2Ah, s+2[r0]
	push ax
	push cx
	push ax+2
	mulu ax, cx+2
	pop ax+2
	mulu cx, ax+2
	add ax, cx
	pop cx
	pop cx+2
	mulu cx, cx+2
	add cx+2, ax
	ld ax, cx
	ld ax+2, cx+2
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, r[r0]
	ld dx, r+2[r0]
	not ax
	not ax+2
	add ax, #1
	addc ax+2, #0
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, r[r0]
	ld dx, r+2[r0]
	not ax
	not ax+2
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, w[r0]
	ld dx, #0
	ld cx, r[r0]
	ld r2Ah, r+2[r0]
	add ax, cx
	addc ax+2, cx+2
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, i[r0]
	ld dx, ax
	shra dx, #15
	ld cx, r[r0]
	ld r2Ah, r+2[r0]
	add ax, cx
	addc ax+2, cx+2
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ldb al, c[r0]
	ldbse ax, al
	ld dx, ax
	shra dx, #15
	ld cx, r[r0]
	ld r2Ah, r+2[r0]
	add ax, cx
	addc ax+2, cx+2
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, s[r0]
	ld dx, s+2[r0]
	ld cx, w[r0]
	ld r2Ah, #0
	add ax, cx
	addc ax+2, cx+2
	st ax, [bx]
	st dx, [bx+2]
	ret
;;
END ;;_main
