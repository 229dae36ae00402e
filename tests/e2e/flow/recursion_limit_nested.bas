' The deepest legal recursion, each level a call inside an expression
' inside a single-line IF: the run needs far more native stack than a
' host's default, and must not crash.
DECLARE depth(n : INT)
DIM r : INT
r = depth(2048)
PRINT r
END
SUB depth
  IF n > 1 THEN RETURN depth(n - 1) + 1
  RETURN 1
