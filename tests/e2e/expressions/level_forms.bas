' Arithmetic over parenthesised levels and elements indexed by arithmetic,
' run many times: the same values whatever the lines keep between runs,
' while names are removed, made again with another type, or hidden by a
' local, and while the index and the divisor change.
DECLARE w()
DECLARE use(flag : INT)
DIM i, x, r, big : INT
DIM arr[4] : INT
DIM m[2, 3] : INT
DIM c[2, 2, 2] : INT
DIM f, g : DOUBLE
DIM darr[3] : DOUBLE
big = 2147483647
FOR i = 0 TO 3
  arr[i] = i * i - 3
NEXT i
LET m = 1, 2, 3, 4, 5, 6
LET c = 10, 20, 30, 40, 50, 60, 70, 80
x = 0
FOR i = 1 TO 1999
  x = (x + i * 3 - arr[i % 4]) % 1000 + (i & 7)
NEXT i
PRINT x
f = 0
FOR i = 1 TO 50
  f = (f - -(i / 4)) * 0.5 + (arr[i % 4] ^ 2 - m[i % 2, i % 3]) / (i + 1)
  darr[i % 3] = -(f * 2) + (c[i % 2, 1, (i + 1) % 2] - 1)
  g = (darr[0] + darr[1]) * (darr[2] - 1) + (i > 25) * 100 + ((i % 7) = 3)
NEXT i
PRINT f, g
' Wrap on an INT target, the bit operators and comparisons across levels.
FOR i = 1 TO 3
  r = (big + i) * 2 - (big - i)
  PRINT r, ((big || i) & 255) + (i | 8), (i < 2) + (i >= 2) * 2 + (i <> 3) * 4
NEXT i
' Negative, fractional and reading indices, an index of an element.
FOR i = 1 TO 3
  PRINT arr[(i * 7) % 4], arr[i / 2], arr[-0.5 + i], arr[arr[i] * 0 + 3 - i], c[i % 2, 0, (i + 1) % 2]
NEXT i
' A name made again with another type, then removed and made again.
FOR i = 1 TO 6
  IF i = 3 THEN
    FREE f
    DIM f : INT
    f = 7
  END IF
  IF i = 5 THEN
    FREE f
    f = 2.5
  END IF
  r = (f * 10 + i) % (arr[i % 4] + 4) + (f - i) * 3
  PRINT r,
NEXT i
PRINT
' A line whose form never holds (a FLOAT among its names), run long
' enough that it stops being tried, then with an INT of the name.
DIM h : FLOAT
h = 0.5
x = 0
FOR i = 1 TO 40
  IF i = 30 THEN
    FREE h
    DIM h : INT
    h = 3
  END IF
  x = (h + i) * 2 - (i & 3) + x % 7
NEXT i
PRINT x
' A name that is a local in some calls and the routine in others.
FOR i = 1 TO 4
  use(i % 2)
NEXT i
END
SUB use
  IF flag THEN
    DIM w : INT
    w = 1000
  END IF
  r = (w + i) * 2 - arr[i % 3]
  PRINT r
  RETURN
SUB w
  RETURN 100
