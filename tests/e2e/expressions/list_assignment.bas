' A list fills consecutive elements and stops at the end of the array; the
' values written before the end stay written.
DIM a[10] : INT
LET a[0] = 5, 6, 7
PRINT a[0], a[1], a[2]
LET a[8] = 1, 2, 3
PRINT "not reached"
