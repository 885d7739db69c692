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
k:	DW 7

DSEG
w:	DSW 1
g:	DSW 9

CSEG

b@f EQU 00006h
a@f EQU 00008h

_f:
	push bp
	push bx
	ld bp, sp
f EQU 0FFFFh
	sub sp, #002h
	ldb al, f[bp]
	ld sp, bp
	pop bx
	pop bp
	ret


_q:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_main:
	ld bx, #w
	ld ax, w[r0]
	push ax
	ld dx, w[r0]
	push dx
	lcall _f
	add sp, #004h
	ldbze ax, al
	st ax, [bx]
	ld bx, #w
	ld ax, g[r0]
	push ax
	ld dx, w[r0]
	push dx
	lcall _f
	add sp, #004h
	ldbze ax, al
	st ax, [bx]
	ld bx, #w
	ld ax, k[r0]
	push ax
	ld dx, w[r0]
	push dx
	lcall _f
	add sp, #004h
	ldbze ax, al
	st ax, [bx]
	ld bx, w[r0]
	push bx
	lcall _q
	add sp, #002h
	ret
;;
END ;;_main
