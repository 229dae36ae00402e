' Assignments, single-line IFs and jumps that run many times give what they
' gave the first time, also after what they read or write changed: a name
' declared again with another type, a store truncated into an INT, a value
' beyond what an INT holds, a jump out of a SELECT taken in every pass (more
' passes than the control stack has room for frames).
DIM k, n : INT
DIM d : DOUBLE
DIM x : INT
x = 3
k = 0
again:
k = k + 1
n = x * 7 / 2
d = x * 7 / 2 - k
PRINT n, " ", d
IF k % 2 THEN n = n + 100 ELSE n = n - 100
PRINT n
IF k = 1 THEN
  FREE x
  DIM x : DOUBLE
  x = -2.75
END IF
IF k = 2 THEN
  FREE n
  DIM n : DOUBLE
END IF
IF k = 3 THEN x = 1E12
IF k < 4 THEN GOTO again
k = 0
loop:
k = k + 1
SELECT k % 3
CASE 0
  IF k < 3000 THEN GOTO loop
CASE ELSE
  IF k < 3000 THEN GOTO loop
END SELECT
PRINT k
n = -k
PRINT n
DIM big : INT
big = x * 7
PRINT big
big = x * x * x
PRINT big
n = 0
WHILE n < 5000
  n = n + 3
WEND
PRINT n
WHILE n < 0
  PRINT "never"
WEND
