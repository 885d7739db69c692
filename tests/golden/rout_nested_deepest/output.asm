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



















_p18@p17@p16@p15@p14@p13@p12@p11@p10@p9@p8@p7@p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p17@p16@p15@p14@p13@p12@p11@p10@p9@p8@p7@p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p16@p15@p14@p13@p12@p11@p10@p9@p8@p7@p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p15@p14@p13@p12@p11@p10@p9@p8@p7@p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p14@p13@p12@p11@p10@p9@p8@p7@p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p13@p12@p11@p10@p9@p8@p7@p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p12@p11@p10@p9@p8@p7@p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p11@p10@p9@p8@p7@p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p10@p9@p8@p7@p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p9@p8@p7@p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p8@p7@p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p7@p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p6@p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p5@p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p4@p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p3@p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p2@p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_p1:
	push bp
	push bx
	ld bp, sp
	ld sp, bp
	pop bx
	pop bp
	ret

_main:
	ret
;;
END ;;_main
