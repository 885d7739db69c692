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
v:	DSW 1

CSEG

_main:
	ld bx, r[r0]
	ld ax, r+2[r0]
	ld dx, s[r0]
	ld cx, s+2[r0]
	push bx
	push dx
	mulu cx, bx
	mulu ax, dx
	add ax, cx
	pop dx
	pop cx
	mulu cx, dx
	ld bx, cx
	add ax, r2Ah
	ld dx, r[r0]
	ld cx, r+2[r0]
	sub bx, dx
	subc bx+2, dx+2
	jlt ll5
	ldb bl, #0
	sjmp ll6
ll5:
	ldb bl, #0FFh
ll6:
	cmpb bl, #0
	je ll1
	ld bx, #r
	ld ax, s[r0]
	ld dx, s+2[r0]
	st ax, [bx]
	st dx, [bx+2]
ll1:
	ld bx, #r
	ld ax, s[r0]
	ld dx, s+2[r0]
	ld cx, r[r0]
	ld r2Ah, r+2[r0]
	ld r2Ch, s[r0]
	ld r2Eh, s+2[r0]
	push cx
	push r2Ch
	push cx+2
	mulu cx, r2Ch+2
	pop cx+2
	mulu r2Ch, cx+2
	add cx, r2Ch
	pop r2Ch
	pop r2Ch+2
	mulu r2Ch, r2Ch+2
	add r2Ch+2, cx
	ld cx, r2Ch
	ld cx+2, r2Ch+2
	add ax, cx
	addc ax+2, cx+2
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, s[r0]
	ld dx, s+2[r0]
	ld cx, w[r0]
	ld r2Ah, #0
	ld r2Ch, v[r0]
	ld r2Eh, cx
	ld cx, cx+2
	ld cx+2, #0
	divu cx, r2Ch
	xor cx, r2Eh
	xor r2Eh, cx
	xor cx, r2Eh
	divu cx, r2Ch
	ld cx+2, r2Eh
	add ax, cx
	addc ax+2, cx+2
	st ax, [bx]
	st dx, [bx+2]
	ret
;;
END ;;_main
