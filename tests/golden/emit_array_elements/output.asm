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
x:	DSW 1
i:	DSW 1
a:	DSW 10
c:	DSB 10
j:	DSB 1

CSEG

m@q EQU 00006h
bb@q EQU 0FFFBh
jj@q EQU 0FFF8h

_q:
	push bp
	push bx
	ld bp, sp
	sub sp, #008h
	ld bx, #j
	ld ax, #bb@q
	add ax, bp
	ld dx, jj@q[bp]
	add ax, dx
	ldb al, [ax]
	stb al, [bx]
	ld bx, #j
	ld ax, #bb@q
	add ax, bp
	ld dx, #2
	add ax, dx
	ldb al, [ax]
	stb al, [bx]
	ld sp, bp
	pop bx
	pop bp
	ret

_main:
	ld bx, #x
	ld ax, #a
	ld dx, i[r0]
	shl dx, #1
	add ax, dx
	ld ax, [ax]
	st ax, [bx]
	ld bx, #j
	ld ax, #c
	ld dx, i[r0]
	add ax, dx
	ldb al, [ax]
	stb al, [bx]
	ld bx, #x
	ld ax, #a
	ld dx, i[r0]
	ld cx, #1
	add dx, cx
	shl dx, #1
	add ax, dx
	ld ax, [ax]
	st ax, [bx]
	ld bx, #x
	ld ax, #a
	ld dx, #3
	shl dx, #1
	add ax, dx
	ld ax, [ax]
	st ax, [bx]
	ld bx, #j
	ld ax, #c
	ld dx, #3
	add ax, dx
	ldb al, [ax]
	stb al, [bx]
	ld bx, #x
	ld ax, x[r0]
	ld dx, #a
	ld cx, i[r0]
	shl cx, #1
	add dx, cx
	ld dx, [dx]
	add ax, dx
	st ax, [bx]
	ld bx, x[r0]
	push bx
	lcall _q
	add sp, #002h
	ret
;;
END ;;_main
