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
a:	DSW 1
b:	DSW 1
v:	DSW 1

CSEG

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

m@f EQU 00008h
n@f EQU 00006h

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

_main:
	ld bx, #x
	ld ax, #5
	st ax, [bx]
	ld bx, #x
	ld ax, x[r0]
	neg ax
	st ax, [bx]
	ld bx, #x
	ld ax, a[r0]
	push ax
	lcall _g
	add sp, #002h
	st ax, [bx]
	ld bx, #x
	ld ax, a[r0]
	push ax
	ld dx, b[r0]
	push dx
	lcall _f
	add sp, #004h
	st ax, [bx]
	ld bx, #x
	ld ax, v[r0]
	st ax, [bx]
	ret
;;
END ;;_main
