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
c:	DSB 1
	DSB 1
x:	DSW 1

CSEG

m@f EQU 00006h

_f:
	push bp
	push bx
	ld bp, sp
f EQU 0FFFEh
	sub sp, #002h
	ld ax, f[bp]
	ld sp, bp
	pop bx
	pop bp
	ret

m@g EQU 00006h

_g:
	push bp
	push bx
	ld bp, sp
g EQU 0FFFEh
	sub sp, #002h
	ld ax, g[bp]
	ld sp, bp
	pop bx
	pop bp
	ret

i@q EQU 0FFFEh

_q:
	push bp
	push bx
	ld bp, sp
	sub sp, #002h
	ld bx, #c
	ld ax, i@q[bp]
	ld dx, #5
	cmp ax, dx
	jlt ll1
	ldb al, #0
	sjmp ll2
ll1:
	ldb al, #0FFh
ll2:
	stb al, [bx]
	ld sp, bp
	pop bx
	pop bp
	ret

_main:
	ld bx, #c
	ld ax, x[r0]
	push ax
	lcall _f
	add sp, #002h
	ld dx, #5
	cmp ax, dx
	jlt ll3
	ldb al, #0
	sjmp ll4
ll3:
	ldb al, #0FFh
ll4:
	stb al, [bx]
	ld bx, #c
	ld ax, x[r0]
	push ax
	lcall _g
	add sp, #002h
	ld dx, #5
	sub ax, dx
	subcb al, al
	stb al, [bx]
	ret
;;
END ;;_main
