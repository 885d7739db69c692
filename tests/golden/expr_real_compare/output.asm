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
r:	DSD 1
s:	DSD 1
w:	DSW 1
v:	DSW 1
f:	DSB 1

CSEG

_main:
	ld bx, #f
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld cx, s[r0]
	ld r2Ah, s+2[r0]
	sub ax, cx
	subc ax+2, cx+2
	jlt ll1
	ldb al, #0
	sjmp ll2
ll1:
	ldb al, #0FFh
ll2:
	stb al, [bx]
	ld bx, #f
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld cx, s[r0]
	ld r2Ah, s+2[r0]
	sub ax, cx
	subc ax+2, cx+2
	jle ll3
	ldb al, #0
	sjmp ll4
ll3:
	ldb al, #0FFh
ll4:
	stb al, [bx]
	ld bx, #f
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld cx, s[r0]
	ld r2Ah, s+2[r0]
	sub ax, cx
	subc ax+2, cx+2
	jgt ll5
	ldb al, #0
	sjmp ll6
ll5:
	ldb al, #0FFh
ll6:
	stb al, [bx]
	ld bx, #f
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld cx, s[r0]
	ld r2Ah, s+2[r0]
	sub ax, cx
	subc ax+2, cx+2
	jge ll7
	ldb al, #0
	sjmp ll8
ll7:
	ldb al, #0FFh
ll8:
	stb al, [bx]
	ld bx, #f
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld cx, s[r0]
	ld r2Ah, s+2[r0]
	sub ax, cx
	subc ax+2, cx+2
	je ll9
	ldb al, #0
	sjmp ll10
ll9:
	ldb al, #0FFh
ll10:
	stb al, [bx]
	ld bx, #f
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld cx, s[r0]
	ld r2Ah, s+2[r0]
	sub ax, cx
	subc ax+2, cx+2
	jne ll11
	ldb al, #0
	sjmp ll12
ll11:
	ldb al, #0FFh
ll12:
	stb al, [bx]
	ld bx, #f
	ld ax, w[r0]
	ld dx, #0
	ld cx, v[r0]
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	ld cx, r[r0]
	ld r2Ah, r+2[r0]
	sub ax, cx
	subc ax+2, cx+2
	jlt ll13
	ldb al, #0
	sjmp ll14
ll13:
	ldb al, #0FFh
ll14:
	stb al, [bx]
	ld bx, #f
	ld ax, w[r0]
	ld dx, #0
	ld cx, v[r0]
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	ld cx, w[r0]
	ld r2Ah, #0
	sub ax, cx
	subc ax+2, cx+2
	jnc ll15
	ldb al, #0
	sjmp ll16
ll15:
	ldb al, #0FFh
ll16:
	stb al, [bx]
	ld bx, r[r0]
	ld ax, r+2[r0]
	ld dx, w[r0]
	ld cx, #0
	sub bx, dx
	subc bx+2, dx+2
	jgt ll19
	ldb bl, #0
	sjmp ll20
ll19:
	ldb bl, #0FFh
ll20:
	cmpb bl, #0
	je ll17
	ld bx, #w
	ld ax, #0
	st ax, [bx]
ll17:
	ret
;;
END ;;_main
