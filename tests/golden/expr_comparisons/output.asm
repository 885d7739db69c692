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
w1:	DSW 1
w2:	DSW 1
i1:	DSW 1
i2:	DSW 1
b1:	DSB 1
b2:	DSB 1
s1:	DSB 1
s2:	DSB 1
f:	DSB 1

CSEG

_main:
	ld bx, #f
	ld ax, w1[r0]
	ld dx, w2[r0]
	sub ax, dx
	subcb al, al
	stb al, [bx]
	ld bx, #f
	ld ax, w1[r0]
	ld dx, w2[r0]
	sub ax, dx
	subcb al, al
	notb al
	stb al, [bx]
	ld bx, #f
	ld ax, w1[r0]
	ld dx, w2[r0]
	cmp ax, dx
	jnh ll1
	ldb al, #0
	sjmp ll2
ll1:
	ldb al, #0FFh
ll2:
	stb al, [bx]
	ld bx, #f
	ld ax, w1[r0]
	ld dx, w2[r0]
	cmp ax, dx
	jh ll3
	ldb al, #0
	sjmp ll4
ll3:
	ldb al, #0FFh
ll4:
	stb al, [bx]
	ld bx, #f
	ld ax, w1[r0]
	ld dx, w2[r0]
	sub ax, dx
	je ll5
	ldb al, #0FFh
ll5:
	notb al
	stb al, [bx]
	ld bx, #f
	ld ax, w1[r0]
	ld dx, w2[r0]
	sub ax, dx
	je ll7
	ldb al, #0FFh
ll7:
	stb al, [bx]
	ld bx, #f
	ld ax, i1[r0]
	ld dx, i2[r0]
	cmp ax, dx
	jlt ll9
	ldb al, #0
	sjmp ll10
ll9:
	ldb al, #0FFh
ll10:
	stb al, [bx]
	ld bx, #f
	ld ax, i1[r0]
	ld dx, i2[r0]
	cmp ax, dx
	jge ll11
	ldb al, #0
	sjmp ll12
ll11:
	ldb al, #0FFh
ll12:
	stb al, [bx]
	ld bx, #f
	ld ax, i1[r0]
	ld dx, i2[r0]
	cmp ax, dx
	jle ll13
	ldb al, #0
	sjmp ll14
ll13:
	ldb al, #0FFh
ll14:
	stb al, [bx]
	ld bx, #f
	ld ax, i1[r0]
	ld dx, i2[r0]
	cmp ax, dx
	jgt ll15
	ldb al, #0
	sjmp ll16
ll15:
	ldb al, #0FFh
ll16:
	stb al, [bx]
	ld bx, #f
	ldb al, b1[r0]
	ldb dl, b2[r0]
	subb al, dl
	subcb al, al
	stb al, [bx]
	ld bx, #f
	ldb al, b1[r0]
	ldb dl, b2[r0]
	cmpb al, dl
	jnh ll17
	ldb al, #0
	sjmp ll18
ll17:
	ldb al, #0FFh
ll18:
	stb al, [bx]
	ld bx, #f
	ldb al, s1[r0]
	ldb dl, s2[r0]
	cmpb al, dl
	jlt ll19
	ldb al, #0
	sjmp ll20
ll19:
	ldb al, #0FFh
ll20:
	stb al, [bx]
	ld bx, #f
	ldb al, s1[r0]
	ldb dl, s2[r0]
	cmpb al, dl
	jge ll21
	ldb al, #0
	sjmp ll22
ll21:
	ldb al, #0FFh
ll22:
	stb al, [bx]
	ld bx, #f
	ldb al, s1[r0]
	ldb dl, s2[r0]
	cmpb al, dl
	jgt ll23
	ldb al, #0
	sjmp ll24
ll23:
	ldb al, #0FFh
ll24:
	stb al, [bx]
	ld bx, #f
	ldb al, s1[r0]
	ldb dl, s2[r0]
	subb al, dl
	je ll25
	ldb al, #0FFh
ll25:
	notb al
	stb al, [bx]
	ld bx, #f
	ld ax, i1[r0]
	ld dx, #5
	cmp ax, dx
	jlt ll27
	ldb al, #0
	sjmp ll28
ll27:
	ldb al, #0FFh
ll28:
	stb al, [bx]
	ld bx, #f
	ld ax, w1[r0]
	ld dx, #5
	sub ax, dx
	subcb al, al
	stb al, [bx]
	ld bx, #f
	ldb al, b1[r0]
	ldbze ax, al
	ld dx, w1[r0]
	sub ax, dx
	subcb al, al
	stb al, [bx]
	ld bx, i1[r0]
	ld ax, i2[r0]
	cmp bx, ax
	jlt ll31
	ldb bl, #0
	sjmp ll32
ll31:
	ldb bl, #0FFh
ll32:
	cmpb bl, #0
	je ll29
	ld bx, #w1
	ld ax, #0
	st ax, [bx]
ll29:
	ld bx, w1[r0]
	ld ax, w2[r0]
	sub bx, ax
	subcb bl, bl
	cmpb bl, #0
	je ll33
	ld bx, #w1
	ld ax, #0
	st ax, [bx]
ll33:
	ret
;;
END ;;_main
