' One expression line runs inside itself through recursion: each level
' keeps its own values, and the names of the expression are the callee's.
DECLARE fib(n : INT)
DECLARE depth(n : INT, t : STRING)
DIM r : INT
r = fib(12) + fib(2) * 1000
PRINT r
PRINT depth(3, "x")
END
SUB fib
  IF n < 2 THEN RETURN n
  RETURN fib(n - 1) + fib(n - 2)
SUB depth
  IF n = 0 THEN RETURN t
  RETURN depth(n - 1, t + "y") + "|" + t
