DIM a[3] : INT
DIM d : DOUBLE
d = 1
PRINT a[d]
