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
w:	DSW 1
i:	DSW 1
b:	DSB 1
s:	DSB 1
f:	DSB 1

CSEG

_main:
	ld bx, #f
	ld ax, w[r0]
	ld dx, #0
	ld cx, i[r0]
	ld r2Ah, cx
	shra r2Ah, #15
	sub ax, cx
	subc ax+2, cx+2
	jgt ll1
	ldb al, #0
	sjmp ll2
ll1:
	ldb al, #0FFh
ll2:
	stb al, [bx]
	ld bx, #f
	ldb al, b[r0]
	ldbze ax, al
	ldb dl, s[r0]
	ldbse dx, dl
	cmp ax, dx
	jlt ll3
	ldb al, #0
	sjmp ll4
ll3:
	ldb al, #0FFh
ll4:
	stb al, [bx]
	ld bx, #f
	ld ax, i[r0]
	ld dx, #1
	neg dx
	cmp ax, dx
	jge ll5
	ldb al, #0
	sjmp ll6
ll5:
	ldb al, #0FFh
ll6:
	stb al, [bx]
	ret
;;
END ;;_main
