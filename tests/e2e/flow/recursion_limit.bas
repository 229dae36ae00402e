DECLARE down(n : INT)
DECLARE depth(n : INT)
DIM r : INT
down 2048
PRINT "statement calls at the limit"
r = depth(2048)
PRINT r
END
SUB down
  IF n > 1 THEN down n - 1
  RETURN
SUB depth
  IF n <= 1 THEN RETURN 1
  RETURN depth(n - 1) + 1
