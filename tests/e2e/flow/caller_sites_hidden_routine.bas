' A local of a routine's name hides the routine for the rest of the call
' that made it: a call of it inside an expression, which took the routine
' just before, fails.
DECLARE twice(n : INT)
DECLARE user(k : INT)
PRINT user(1)
PRINT user(2)
END
SUB twice
  RETURN n * 2
SUB user
  PRINT twice(k)
  IF k = 2 THEN DIM twice : INT
  PRINT twice(k + 1)
  RETURN k
