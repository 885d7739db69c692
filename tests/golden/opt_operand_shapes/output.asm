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
i1:	DSW 1
i2:	DSW 1
b1:	DSB 1
b2:	DSB 1
s1:	DSB 1
s2:	DSB 1
f:	DSB 1

CSEG

v@q EQU 0FFFEh

_q:
	push bp
	push bx
	ld bp, sp
	sub sp, #002h
	ld bx, #v@q
	add bx, bp
	ld ax, v@q[bp]
	add ax, v@q[bp]
	st ax, [bx]
	ld sp, bp
	pop bx
	pop bp
	ret

_main:
	ld bx, #w1
	ld ax, w1[r0]
	add ax, w2[r0]
	st ax, [bx]
	ld bx, #w1
	ld ax, w1[r0]
	sub ax, w2[r0]
	st ax, [bx]
	ld bx, #w1
	ld ax, w1[r0]
	mul ax, w2[r0]
	st ax, [bx]
	ld bx, #w1
	ld ax, w1[r0]
	ld dx, w2[r0]
	shl ax, dx
	st ax, [bx]
	ld bx, #w1
	ld ax, w1[r0]
	ld dx, w2[r0]
	shr ax, dx
	st ax, [bx]
	ld bx, #w1
	ld ax, w1[r0]
	add ax, #00001h
	st ax, [bx]
	ld bx, #w1
	ld ax, w1[r0]
	mul ax, #3
	st ax, [bx]
	ld bx, #w1
	ld ax, w1[r0]
	shl ax, #3
	st ax, [bx]
	ld bx, #w1
	ld ax, w1[r0]
	add ax, #0FFFDh
	st ax, [bx]
	ld bx, #b1
	ldb al, b1[r0]
	mulb al, b2[r0]
	stb al, [bx]
	ld bx, #b1
	ldb al, b1[r0]
	add ax, #00001h
	stb al, [bx]
	ld bx, #b1
	ldb al, b1[r0]
	ldbze ax, al
	add ax, w2[r0]
	stb al, [bx]
	ld bx, #w1
	ld ax, w1[r0]
	ldb dl, b1[r0]
	ldbze dx, dl
	add ax, dx
	st ax, [bx]
	ld bx, #f
	ld ax, w1[r0]
	ld dx, w2[r0]
	cmp ax, dx
	jnh ll9
	ldb al, #0
	sjmp ll10
ll9:
	ldb al, #0FFh
ll10:
	stb al, [bx]
	ld bx, #w1
	ld ax, w1[r0]
	ld dx, #7
	and ax, dx
	st ax, [bx]
	lcall _q
	ret
;;
END ;;_main
