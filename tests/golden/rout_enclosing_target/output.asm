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

n@p EQU 00006h
v@p EQU 0FFFEh

w@q@p EQU 0FFFEh

_q@p:
	push bp
	push bx
	ld bp, sp
	sub sp, #002h
	ld bx, #v@p
	add bx, ll1[r0]
	ld ax, #1
	st ax, [bx]
	ld sp, bp
	pop bx
	pop bp
	ret

DSEG
ll1:	DSW 1

CSEG

_p:
	push bp
	push bx
	ld bp, sp
	sub sp, #002h
	push ll1[r0]
	st bp, ll1[r0]
	lcall _q@p
	pop ll1[r0]
	ld sp, bp
	pop bx
	pop bp
	ret

_main:
	ld bx, #1
	push bx
	lcall _p
	add sp, #002h
	ret
;;
END ;;_main
