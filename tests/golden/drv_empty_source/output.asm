;;OVIK96 Output
