' A million arithmetic assignments: mixed operator levels, parentheses,
' an array element and a constant per line.
' lines: 2000006
' longer: TO 1000000 => TO 3000000
DIM i, x : INT
DIM a[4] : INT
DIM f : DOUBLE
x = 0
FOR i = 1 TO 1000000
  x = (x + i * 3 - a[i % 4]) % 1000 + (i & 7)
NEXT i
PRINT x
