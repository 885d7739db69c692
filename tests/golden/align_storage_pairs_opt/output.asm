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
	DSB 1
k:	DW 3

DSEG
b:	DSB 1
	DSB 1
w:	DSW 1
c:	DSB 1
	DSB 1
r:	DSD 1
x:	DSW 1
y:	DSW 1

CSEG

a@f EQU 00006h
s@f EQU 0FFFFh
t@f EQU 0FFFCh

_f:
	push bp
	push bx
	ld bp, sp
f EQU 0FFFAh
	sub sp, #006h
	ld bx, #f
	add bx, bp
	ld ax, t@f[bp]
	st ax, [bx]
	ld ax, f[bp]
	ld sp, bp
	pop bx
	pop bp
	ret

_main:
	ld bx, x[r0]
	ld ax, bx
	mul ax, y[r0]
	ld bx, ax
	cmpb bl, #0
	je ll1
	ld bx, #x
	ld ax, #0
	st ax, [bx]
ll1:
	ld bx, #x
	ld ax, w[r0]
	ld dx, x[r0]
	ld cx, dx
	mul cx, y[r0]
	ld dx, cx
	add ax, dx
	st ax, [bx]
	ld bx, #x
	ld ax, w[r0]
	ld dx, x[r0]
	ld cx, dx
	mul cx, #3
	ld dx, cx
	add ax, dx
	st ax, [bx]
	ld bx, #x
	ld ax, w[r0]
	ld dx, x[r0]
	ld cx, y[r0]
	ld r2Ah, dx
	ld dx, cx
	ld cx, r2Ah
	ld r2Ah, #0
	divu cx, dx
	ld dx, cx
	add ax, dx
	st ax, [bx]
	ret
;;
END ;;_main
