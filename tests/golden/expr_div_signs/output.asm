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
i:	DSW 1
j:	DSW 1
w:	DSW 1

CSEG

_main:
	ld bx, #i
	ld ax, i[r0]
	ld dx, j[r0]
	ld cx, dx
	ext ax
	div ax, cx
	st ax, [bx]
	ld bx, #i
	ld ax, i[r0]
	ld dx, w[r0]
	ld cx, dx
	ld dx, #0
	cmp ax, #0
	jge ll1
	neg ax
	divu ax, cx
	neg ax
	neg dx
	sjmp ll2
ll1:
	divu ax, cx
ll2:
	ld ax, dx
	st ax, [bx]
	ld bx, #w
	ld ax, w[r0]
	ld dx, i[r0]
	ld cx, dx
	ld dx, #0
	cmp cx, #0
	jge ll3
	neg cx
	divu ax, cx
	neg ax
	sjmp ll4
ll3:
	divu ax, cx
ll4:
	st ax, [bx]
	ld bx, w[r0]
	ld ax, i[r0]
	ld dx, bx
	ld bx, ax
	ld ax, dx
	ld dx, #0
	cmp bx, #0
	jge ll7
	neg bx
	divu ax, bx
	neg ax
	sjmp ll8
ll7:
	divu ax, bx
ll8:
	ld bx, ax
	cmpb bl, #0
	je ll5
	ld bx, #w
	ld ax, #0
	st ax, [bx]
ll5:
	ret
;;
END ;;_main
