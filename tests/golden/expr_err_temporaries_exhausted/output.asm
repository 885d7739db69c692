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
a:	DSW 1

CSEG

_main:
	ld bx, #a
	ld ax, a[r0]
	ld dx, a[r0]
	ld cx, a[r0]
	ld r2Ah, a[r0]
	ld r2Ch, a[r0]
	ld r2Eh, a[r0]
	ld r2Eh+2, a[r0]
	ld r2Eh+4, a[r0]
	ld r2Eh+6, a[r0]
	ld r2Eh+8, a[r0]
	ld r2Eh+10, a[r0]
	ld r2Eh+12, a[r0]
	ld r2Eh+14, a[r0]
	ld r2Eh+16, a[r0]
	ld r2Eh+18, a[r0]
	ld r2Eh+20, a[r0]
	ld r2Eh+22, a[r0]
	ld r2Eh+24, a[r0]
	ld r2Eh+26, a[r0]
	ld r2Eh+28, a[r0]
	ld r2Eh+30, a[r0]
	ld r2Eh+32, a[r0]
	ld r2Eh+34, a[r0]
	ld r2Eh+36, a[r0]
	ld r2Eh+38, a[r0]
	ld r2Eh+40, a[r0]
	ld r2Eh+42, a[r0]
	ld r2Eh+44, a[r0]
	ld r2Eh+46, a[r0]
	ld r2Eh+48, a[r0]
	ld r2Eh+50, a[r0]
	ld r2Eh+52, a[r0]
	ld r2Eh+54, a[r0]
	ld r2Eh+56, a[r0]
	ld r2Eh+58, a[r0]
	ld r2Eh+60, a[r0]
	ld r2Eh+62, a[r0]
	ld r2Eh+64, a[r0]
	ld r2Eh+66, a[r0]
	ld r2Eh+68, a[r0]
	ld r2Eh+70, a[r0]
	ld r2Eh+72, a[r0]
	ld r2Eh+74, a[r0]
	ld r2Eh+76, a[r0]
	ld r2Eh+78, a[r0]
	ld r2Eh+80, a[r0]
	ld r2Eh+82, a[r0]
	ld r2Eh+84, a[r0]
	ld r2Eh+86, a[r0]
	ld r2Eh+88, a[r0]
	ld r2Eh+90, a[r0]
	ld r2Eh+92, a[r0]
	ld r2Eh+94, a[r0]
	ld r2Eh+96, a[r0]
	ld r2Eh+98, a[r0]
	ld r2Eh+100, a[r0]
	ld r2Eh+102, a[r0]
	ld r2Eh+104, a[r0]
	ld r2Eh+106, a[r0]
	ld r2Eh+108, a[r0]
	ld r2Eh+110, a[r0]
	ld r2Eh+112, a[r0]
	ld r2Eh+114, a[r0]
	ld r2Eh+116, a[r0]
	ld r2Eh+118, a[r0]
	ld r2Eh+120, a[r0]
	ld r2Eh+122, a[r0]
	ld r2Eh+124, a[r0]
	ld r2Eh+126, a[r0]
	ld r2Eh+128, a[r0]
	ld r2Eh+130, a[r0]
	ld r2Eh+132, a[r0]
	ld r2Eh+134, a[r0]
	ld r2Eh+136, a[r0]
	ld r2Eh+138, a[r0]
	ld r2Eh+140, a[r0]
	ld r2Eh+142, a[r0]
	ld r2Eh+144, a[r0]
	ld r2Eh+146, a[r0]
	ld r2Eh+148, a[r0]
	ld r2Eh+150, a[r0]
	ld r2Eh+152, a[r0]
	ld r2Eh+154, a[r0]
	ld r2Eh+156, a[r0]
	ld r2Eh+158, a[r0]
	ld r2Eh+160, a[r0]
	ld r2Eh+162, a[r0]
	ld r2Eh+164, a[r0]
	ld r2Eh+166, a[r0]
	ld r2Eh+168, a[r0]
	ld r2Eh+170, a[r0]
	ld r2Eh+172, a[r0]
	ld r2Eh+174, a[r0]
	ld r2Eh+176, a[r0]
	ld r2Eh+178, a[r0]
	ld r2Eh+180, a[r0]
	ld r2Eh+182, a[r0]
	ld r2Eh+184, a[r0]
	ld r2Eh+186, a[r0]
	ld r2Eh+188, a[r0]
	ld r2Eh+190, a[r0]
	ld r2Eh+192, a[r0]
	ld r2Eh+194, a[r0]
	ld r2Eh+196, a[r0]
	ld r2Eh+198, a[r0]
	ld r2Eh+200, a[r0]
	ld r2Eh+202, a[r0]
	ld r2Eh+204, a[r0]
	ld r2Eh+206, a[r0]
	ld r2Eh+208, a[r0]
