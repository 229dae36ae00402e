' A name an expression line found on its first run is removed before the
' second: the second run fails as a lookup of an unknown name.
DIM z, k : INT
z = 4
k = 0
again:
k = k + 1
PRINT z * 2 + 1
FOR z = 1 TO 2
NEXT z
IF k = 1 THEN FREE z
IF k < 3 THEN GOTO again
