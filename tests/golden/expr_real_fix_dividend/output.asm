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
b:	DSB 1
c:	DSB 1
r:	DSD 1
s:	DSD 1

CSEG

_main:
	ld bx, #w
	ld ax, #7
	st ax, [bx]
	ld bx, #b
	ld ax, #0
	stb al, [bx]
	ld bx, #c
	ld ax, #1
	stb al, [bx]
	ld bx, #s
	ld ax, w[r0]
	ld dx, #0
	ld cx, #1
	neg cx
	ld r2Ah, ax+2
	xor r2Ah, cx
	push r2Ah
	push ax+2
	cmp ax+2, #0
	jge ll1
	not ax
	not ax+2
	add ax, #1
	addc ax+2, #0
ll1:
	cmp cx, #0
	jge ll2
	neg cx
ll2:
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	pop r2Ah
	pop r2Ah
	cmp r2Ah, #0
	jge ll4
	not ax
	not ax+2
	add ax, #1
	addc ax+2, #0
ll4:
	ld cx, #3
	push ax+2
	push ax+2
	cmp ax+2, #0
	jge ll5
	not ax
	not ax+2
	add ax, #1
	addc ax+2, #0
ll5:
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	pop r2Ah
	pop r2Ah
	cmp r2Ah, #0
	jge ll8
	not ax
	not ax+2
	add ax, #1
	addc ax+2, #0
ll8:
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ldb al, b[r0]
	ldbze ax, al
	ld dx, #0
	ldb cl, c[r0]
	ldbze cx, cl
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	ldb cl, #156
	ldbze cx, cl
	ld r2Ah, #0
	add ax, cx
	addc ax+2, cx+2
	st ax, [bx]
	st dx, [bx+2]
	ret
;;
END ;;_main
