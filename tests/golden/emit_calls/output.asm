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
y:	DSW 1
z:	DSW 1
b1:	DSB 1
	DSB 1
i1:	DSW 1

CSEG

a@f EQU 0000Ah
b@f EQU 00008h
c@f EQU 00006h

_f:
	push bp
	push bx
	ld bp, sp
f EQU 0FFFEh
	sub sp, #002h
	ld bx, #f
	add bx, bp
	ld ax, a@f[bp]
	st ax, [bx]
	ld ax, f[bp]
	ld sp, bp
	pop bx
	pop bp
	ret

a@g EQU 00006h

_g:
	push bp
	push bx
	ld bp, sp
g EQU 0FFFEh
	sub sp, #002h
	ld bx, #g
	add bx, bp
	ld ax, a@g[bp]
	st ax, [bx]
	ld ax, g[bp]
	ld sp, bp
	pop bx
	pop bp
	ret

c@h EQU 00006h

_h:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

n@k EQU 00006h

_k:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_main:
	ld bx, #y
	ld ax, x[r0]
	push ax
	ld dx, y[r0]
	push dx
	ld dx, z[r0]
	push dx
	lcall _f
	add sp, #006h
	st ax, [bx]
	ld bx, #y
	ld ax, x[r0]
	push ax
	ld dx, z[r0]
	push dx
	lcall _g
	add sp, #002h
	ld dx, ax
	pop ax
	add ax, dx
	st ax, [bx]
	ld bx, #y
	ldb al, b1[r0]
	ldbze ax, al
	push ax
	lcall _g
	add sp, #002h
	st ax, [bx]
	ld bx, i1[r0]
	push bx
	lcall _h
	add sp, #002h
	ldb bl, b1[r0]
	push bx
	lcall _k
	add sp, #002h
	ld bx, #y
	lcall _g
	st ax, [bx]
	lcall _h
	ld bx, x[r0]
	push bx
	lcall _g
	add sp, #002h
	ld bx, ax
	cmpb bl, #0
	je ll1
	ld bx, #y
	ld ax, #0
	st ax, [bx]
ll1:
	ret
;;
END ;;_main
