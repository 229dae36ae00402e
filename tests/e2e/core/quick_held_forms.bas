' Lines of several operators that run many times from the records they
' found on an earlier run: their operators in order, negations, a number
' among the operands, an INT target that truncates, an operand declared anew
' with another type, an IF that jumps on such a form, and a form of more
' operands than a line holds.
DIM k, n, t : INT
DIM s, a, b : DOUBLE
DIM x : INT
s = 0
a = 1.5
x = 3
FOR k = 1 TO 6
  s = s + k * a - x
  b = -k + x * 2 - -a
  t = k / 4 + x
  PRINT s, " ", b, " ", t
  IF k = 3 THEN
    FREE x
    DIM x : DOUBLE
    x = 0.25
  END IF
NEXT k
n = 0
again:
n = n + 1
IF n * 2 + 1 < 9 THEN GOTO again
PRINT n
s = 0
FOR k = 1 TO 3
  s = s + k + k * 2 + k * 3 + k * 4 + 1
NEXT k
PRINT s
