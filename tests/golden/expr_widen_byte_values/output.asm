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
b:	DSB 1
s:	DSB 1
w:	DSW 1
i:	DSW 1

CSEG

x@q EQU 00008h
y@q EQU 00006h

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
	ldb al, b[r0]
	ldbze ax, al
	st ax, [bx]
	ld bx, #i
	ldb al, s[r0]
	ldbse ax, al
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	ldb dl, s[r0]
	ldbse dx, dl
	add ax, dx
	st ax, [bx]
	ld bx, w[r0]
	push bx
	ldb al, b[r0]
	ldbze ax, al
	push ax
	lcall _q
	add sp, #004h
	ld bx, #8000
	ldb al, b[r0]
	ldbze ax, al
	st ax, [bx]
	ret
;;
END ;;_main
