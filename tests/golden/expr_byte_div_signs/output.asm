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
s:	DSB 1
u:	DSB 1
b:	DSB 1

CSEG

_main:
	ld bx, #s
	ldb al, s[r0]
	ldb dl, u[r0]
	ldbse ax, al
	divb ax, dl
	stb al, [bx]
	ld bx, #s
	ldb al, s[r0]
	ldb dl, b[r0]
	ldbse ax, al
	cmp ax, #0
	jge ll1
	neg ax
	divub ax, dl
	negb al
	negb ah
	sjmp ll2
ll1:
	divub ax, dl
ll2:
	ldb al, ah
	stb al, [bx]
	ld bx, #b
	ldb al, b[r0]
	ldb dl, s[r0]
	ldbze ax, al
	cmpb dl, #0
	jge ll3
	negb dl
	divub ax, dl
	negb al
	sjmp ll4
ll3:
	divub ax, dl
ll4:
	stb al, [bx]
	ret
;;
END ;;_main
