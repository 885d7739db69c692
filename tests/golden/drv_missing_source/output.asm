old contents
line two
