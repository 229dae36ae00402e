DECLARE depth(n : INT)
DIM r : INT
r = depth(2049)
PRINT "bad"
END
SUB depth
  IF n <= 1 THEN RETURN 1
  RETURN depth(n - 1) + 1
