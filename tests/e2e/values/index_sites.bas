' Indexed names on lines that run again and again: each pass reads the
' index anew, whatever changed in between.
DIM a[5] : INT
DIM b[3] : INT
DIM m[3, 2] : INT
DIM t[3] : STRING
DIM s : STRING
DIM i, j, n, calls : INT
DIM d : DOUBLE
b[0] = 4
b[1] = 2
b[2] = 0
FOR n = 1 TO 2
  FOR i = 0 TO 4
    a[i] = a[i] + i
  NEXT i
  FOR i = 0 TO 2
    a[b[i]] = a[b[i]] + 10
    FOR j = 0 TO 1
      m[i, j] = m[i,j] + i + 10 * j
    NEXT j
  NEXT i
NEXT n
PRINT a[0], a[1], a[2], a[3], a[4]
PRINT m[0, 0], m[2, 0], m[0, 1], m[2, 1]
' a string array's elements, and one string's characters and whole view
s = "abcde"
FOR i = 0 TO 2
  t[i] = "x"
  t[i] = t[i] + s[i]
  PRINT t[i], s[i + 1], s
NEXT i
' an index that calls a subroutine, once per use, the target's first
FOR i = 1 TO 2
  a[pick()] = a[pick()] + 100
NEXT i
PRINT calls, a[1], a[2], a[3], a[4]
' the index variable removed and declared again between uses, the array
' removed and a single variable of its name made, and an array again,
' smaller, so that the same index leaves it
n = 0
again:
PRINT a[j], a[j + 1]
n = n + 1
IF n = 1 THEN GOTO drop_index
IF n = 2 THEN GOTO single
IF n = 3 THEN GOTO smaller
END
drop_index:
FREE j
DIM j : INT
j = 3
GOTO again
single:
FREE a
DIM a : INT
a = 77
GOTO again
smaller:
FREE a
DIM a[4] : INT
a[3] = 5
GOTO again
SUB pick
  calls = calls + 1
  RETURN calls
