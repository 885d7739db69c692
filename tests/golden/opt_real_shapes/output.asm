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

lr@q EQU 0FFFCh

_q:
	push bp
	push bx
	ld bp, sp
	sub sp, #004h
	ld bx, #lr@q
	add bx, bp
	ld ax, lr@q[bp]
	ld dx, lr@q+2[bp]
	add ax, r[r0]
	addc ax+2, r+2[r0]
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #lr@q
	add bx, bp
	ld ax, r[r0]
	ld dx, r+2[r0]
	sub ax, lr@q[bp]
	subc ax+2, lr@q+2[bp]
	st ax, [bx]
	st dx, [bx+2]
	ld sp, bp
	pop bx
	pop bp
	ret

_main:
	ld bx, #r
	ld ax, r[r0]
	ld dx, r+2[r0]
	add ax, s[r0]
	addc ax+2, s+2[r0]
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, r[r0]
	ld dx, r+2[r0]
	sub ax, s[r0]
	subc ax+2, s+2[r0]
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, w[r0]
	ld dx, #0
	add ax, s[r0]
	addc ax+2, s+2[r0]
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, w[r0]
	ld dx, #0
	ld cx, v[r0]
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	add ax, #00005h
	addc ax+2, #00000h
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, w[r0]
	ld dx, #0
	ld cx, v[r0]
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	add ax, #0FFFBh
	addc ax+2, #0FFFFh
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, w[r0]
	ld dx, #0
	ld cx, v[r0]
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	shll ax, #2
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, w[r0]
	ld dx, #0
	ld cx, v[r0]
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	shrl ax, #3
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
	ld ax, w[r0]
	ld dx, #0
	ld cx, v[r0]
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	ld cx, v[r0]
	shll ax, cl
	st ax, [bx]
	st dx, [bx+2]
	ret
;;
END ;;_main
