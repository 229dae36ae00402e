' NEW makes an anonymous variable of a built-in type, one value or an
' array of values, reached only through a POINTER with #.
DIM p, q, s : POINTER
p = NEW(INT, 10)
FOR i = 0 TO 9
  #p[i] = i * i
NEXT i
PRINT #p[3], #p[9]
q = NEW(DOUBLE, 1)
#q = 2.5
PRINT #q * 2
s = NEW(STRING, 3)
#s[0] = "first"
#s[2] = "last"
PRINT #s[0], " ", #s[2]
' As a statement, NEW leaves its POINTER in SYSTEM_POINTER0.
NEW INT, 1
q = SYSTEM_POINTER0
#q = 41
PRINT #q + 1
