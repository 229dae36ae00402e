' Number literals, names and expressions stored into targets of each type.
DIM i, j : INT
DIM w : WORD
DIM c : CHAR
DIM u : UINT
DIM d : DOUBLE
DIM l : INT64
i = 010
PRINT i
i = 0x1F
PRINT i
w = 70000
PRINT w
c = 65
PRINT c
u = 4294967295
PRINT u
d = -2.75
i = d
PRINT i
j = 7 / 2
PRINT j
j = -7 / 2
PRINT j
w = 0 - 1
PRINT w
l = 2 ^ 40
PRINT l
l = u
PRINT l
DECIMAL_PREC = 4
PRINT d
