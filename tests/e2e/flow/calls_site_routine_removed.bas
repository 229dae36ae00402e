' The call of a routine inside an expression keeps the routine's label at
' its site while it holds: a routine removed between two runs of the line
' is not called again (error 10 at the line); runs before the removal, and
' calls whose argument is a name, find it as a lookup does.
DECLARE twice(n : INT)
DIM k, v : INT
k = 0
again:
k = k + 1
v = k
PRINT twice(k + 1), twice(v)
IF k = 2 THEN FREE twice
IF k < 3 THEN GOTO again
PRINT "not reached"
END
SUB twice
  RETURN n * 2
