' Each level of a recursion finds its own parameter again after the call
' below it returns, also when a global and a local have the parameter's name.
DECLARE walk(n : INT)
DECLARE twice(n : INT)
DIM n : INT
n = 100
walk 3
PRINT "top", n
PRINT twice(4), n
END
SUB walk
  PRINT "down", n
  IF n > 0 THEN walk n - 1
  DIM seen : INT
  seen = n * 2
  PRINT "up", n, seen
  RETURN
SUB twice
  IF n < 1 THEN RETURN 0
  RETURN twice(n - 1) + n + twice(n - 2) * 0
