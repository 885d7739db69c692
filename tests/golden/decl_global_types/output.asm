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
a:	DSB 1
b:	DSB 1
c:	DSB 1
d:	DSB 1
e:	DSW 1
f:	DSW 1
g:	DSD 1
ha:	DSB 3
hb:	DSB 4
hc:	DSB 5
hd:	DSB 7
	DSB 1
he:	DSW 8
hf:	DSW 9
hg:	DSD 10

CSEG

_main:
	ret
;;
END ;;_main
