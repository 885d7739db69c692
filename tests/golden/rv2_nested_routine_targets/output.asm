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

CSEG

n@outer EQU 00006h
k@outer EQU 0FFFFh

b@inner@outer EQU 00006h
a@inner@outer EQU 00008h
t@inner@outer EQU 0FFF8h
c@inner@outer EQU 0FFF7h

_inner@outer:
	push bp
	push bx
	ld bp, sp
inner@outer EQU 0FFF4h
	sub sp, #00Ch
	ld bx, #inner@outer
	add bx, bp
	ld ax, #5
	st ax, [bx]
	ld bx, #t@inner@outer
	add bx, bp
	ld ax, #2
	shl ax, #1
	add bx, ax
	ld ax, #6
	st ax, [bx]
	ld bx, #b@inner@outer
	add bx, bp
	ld ax, #7
	stb al, [bx]
nop
	ld ax, inner@outer[bp]
	ld sp, bp
	pop bx
	pop bp
	ret

_outer:
	push bp
	push bx
	ld bp, sp
	sub sp, #002h
	ld bx, #k@outer
	add bx, bp
	ld ax, #1
	stb al, [bx]
	lcall _inner@outer
	ld sp, bp
	pop bx
	pop bp
	ret

_main:
	lcall _outer
	ret
;;
END ;;_main
