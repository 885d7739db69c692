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
b:	DSB 1
f:	DSB 1
w:	DSW 1
n:	DSW 1
bb:	DSB 5
	DSB 1
rr:	DSD 5
i:	DSW 1

CSEG

_main:
	ld bx, #b
	ld ax, #1
	stb al, [bx]
	ld bx, #f
	ld ax, #2
	stb al, [bx]
	ld bx, #w
	ld ax, #3
	st ax, [bx]
	ld bx, #n
	ld ax, #4
	st ax, [bx]
	ld bx, #bb
	ld ax, i[r0]
	add bx, ax
	ld ax, #5
	stb al, [bx]
	ld bx, #k
	ld ax, #6
	st ax, [bx]
	ld bx, #w
	ld ax, i[r0]
	shl ax, #1
	add bx, ax
	ld ax, #8
	st ax, [bx]
	ret
;;
END ;;_main
