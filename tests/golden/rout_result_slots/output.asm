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

v@fb EQU 0FFFFh

_fb:
	push bp
	push bx
	ld bp, sp
fb EQU 0FFFEh
	sub sp, #002h
	ld bx, #fb
	add bx, bp
	ld ax, #1
	stb al, [bx]
	ldb al, fb[bp]
	ld sp, bp
	pop bx
	pop bp
	ret

a@fw EQU 00006h
v@fw EQU 0FFFFh

_fw:
	push bp
	push bx
	ld bp, sp
fw EQU 0FFFCh
	sub sp, #004h
	ld bx, #fw
	add bx, bp
	ld ax, a@fw[bp]
	st ax, [bx]
	ld ax, fw[bp]
	ld sp, bp
	pop bx
	pop bp
	ret

v@fr EQU 0FFFFh

_fr:
	push bp
	push bx
	ld bp, sp
fr EQU 0FFFAh
	sub sp, #006h
	ld ax, fr[bp]
	ld dx, fr+2[bp]
	ld sp, bp
	pop bx
	pop bp
	ret

_main:
	lcall _fr
	ret
;;
END ;;_main
