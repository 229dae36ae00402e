' A routine's name that names a variable once the routine is removed: the
' call inside an expression fails with error 1 as the call of a variable
' does.
DECLARE inc(n : INT)
DIM k : INT
k = 0
again:
k = k + 1
IF k = 3 THEN FREE inc
IF k = 3 THEN DIM inc : INT
PRINT k, inc(k * 1)
IF k < 4 THEN GOTO again
END
SUB inc
  RETURN n + 1
