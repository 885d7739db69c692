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
f:	DSB 1

CSEG

_main:
	ld bx, #w
	ld ax, #14
	st ax, [bx]
	ld bx, #f
	ld ax, #0FFFFh
	stb al, [bx]
	ld bx, #f
	ld ax, #0FFFFh
	stb al, [bx]
	ld bx, #w
	ld ax, w[r0]
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	st ax, [bx]
	ld bx, #w
	ld ax, #0
	st ax, [bx]
	ld bx, #w
	ld ax, #0
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	shl ax, #3
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	mul ax, #256
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	shr ax, #8
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	ld dx, #15
	and ax, dx
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	ld dx, #256
	ld cx, dx
	ld dx, #0
	divu ax, cx
	ld ax, dx
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	add ax, #00005h
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	add ax, v[r0]
	add ax, #00002h
	st ax, [bx]
	ld bx, #w
	ld ax, #8
	sub ax, w[r0]
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	mul ax, #15
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	sub ax, v[r0]
	st ax, [bx]
	ld bx, #w
	ld ax, v[r0]
	sub ax, w[r0]
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	add ax, v[r0]
	st ax, [bx]
	ld bx, #f
	ld ax, w[r0]
	ld dx, #3
	sub ax, dx
	je ll5
	ldb al, #0FFh
ll5:
	notb al
	stb al, [bx]
	ld bx, #f
	ld ax, #3
	ld dx, w[r0]
	sub ax, dx
	subcb al, al
	stb al, [bx]
	ld bx, #w
	ld ax, #0FFFFh
	st ax, [bx]
	ld bx, #w
	ld ax, #0FFFDh
	st ax, [bx]
	ld bx, #w
	ld ax, #0FFFFh
	st ax, [bx]
	ld bx, #w
	ld ax, #0
	st ax, [bx]
	ld bx, #w
	ld ax, #32767
	st ax, [bx]
	ld bx, #w
	ld ax, v[r0]
	add ax, #00005h
	st ax, [bx]
	ld bx, #w
	ld ax, #08000h
	st ax, [bx]
	ld bx, #w
	ld ax, #0
	st ax, [bx]
	ld bx, #w
	ld ax, #8
	st ax, [bx]
	ld bx, #f
	ld ax, #0
	stb al, [bx]
	ret
;;
END ;;_main
