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
i:	DSW 1
j:	DSW 1
b:	DSB 1

CSEG

_main:
	ld bx, #r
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
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, i[r0]
	ld dx, ax
	shra dx, #15
	ld cx, j[r0]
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
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld cx, w[r0]
	ld r2Ah, #0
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
	ld ax, r[r0]
	ld dx, r+2[r0]
	ld cx, s[r0]
	ld r2Ah, s+2[r0]
	ld r2Ah, ax+2
	xor r2Ah, cx
	push r2Ah
	push ax+2
	cmp ax+2, #0
	jge ll9
	not ax
	not ax+2
	add ax, #1
	addc ax+2, #0
ll9:
	cmp cx, #0
	jge ll10
	neg cx
ll10:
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
	jge ll12
	not ax
	not ax+2
	add ax, #1
	addc ax+2, #0
ll12:
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, w[r0]
	ld dx, #0
	ldb cl, b[r0]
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
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, #10
	ld dx, ax
	shra dx, #15
	ld cx, w[r0]
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, w[r0]
	ld dx, #0
	ld cx, #0FFFDh
	ld r2Ah, ax+2
	xor r2Ah, cx
	push r2Ah
	push ax+2
	cmp ax+2, #0
	jge ll13
	not ax
	not ax+2
	add ax, #1
	addc ax+2, #0
ll13:
	cmp cx, #0
	jge ll14
	neg cx
ll14:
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
	jge ll16
	not ax
	not ax+2
	add ax, #1
	addc ax+2, #0
ll16:
	st ax, [bx]
	st dx, [bx+2]
	ld bx, #r
	ld ax, w[r0]
	ld dx, #0
	ld cx, #5
	ld r2Ah, ax
	ld ax, ax+2
	ld ax+2, #0
	divu ax, cx
	xor ax, r2Ah
	xor r2Ah, ax
	xor ax, r2Ah
	divu ax, cx
	ld ax+2, r2Ah
	st ax, [bx]
	st dx, [bx+2]
	ret
;;
END ;;_main
