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
k:	DSB 1
	DSB 1
x:	DSW 1

CSEG

c@sum EQU 00006h
a@sum EQU 0000Ah
b@sum EQU 00008h
t@sum EQU 0FFFEh

_sum:
	push bp
	push bx
	ld bp, sp
sum EQU 0FFFCh
	sub sp, #004h
	ld bx, #t@sum
	add bx, bp
	ld ax, a@sum[bp]
	st ax, [bx]
	ld bx, #sum
	add bx, bp
	ld ax, a@sum[bp]
	ld dx, b@sum[bp]
	add ax, dx
	st ax, [bx]
	ld ax, sum[bp]
	ld sp, bp
	pop bx
	pop bp
	ret

_main:
	ld bx, #x
	ld ax, i[r0]
	push ax
	ld dx, j[r0]
	push dx
	ldb dl, k[r0]
	push dx
	lcall _sum
	add sp, #006h
	st ax, [bx]
	ret
;;
END ;;_main
