;;OVIK96 Output

#INCLUDE module_number_00.A96

#INCLUDE module_number_01.A96

#INCLUDE module_number_02.A96

#INCLUDE module_number_03.A96

#INCLUDE module_number_04.A96

#INCLUDE module_number_05.A96

#INCLUDE module_number_06.A96

#INCLUDE module_number_07.A96

#INCLUDE module_number_08.A96

#INCLUDE module_number_09.A96

#INCLUDE module_number_10.A96

#INCLUDE module_number_11.A96

#INCLUDE module_number_12.A96

#INCLUDE module_number_13.A96

#INCLUDE module_number_14.A96

DSEG

CSEG
