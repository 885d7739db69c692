;;OVIK96 Output
y@put EQU 00006h
