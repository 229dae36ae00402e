' A value whose call ends the run, after the same assignment ran as usual.
DECLARE f(v : INT)
DIM k, n : INT
again:
k = k + 1
n = f(k)
PRINT n
IF k < 5 THEN GOTO again
PRINT "never"
END
SUB f
  IF v = 3 THEN END
  RETURN v * 10
