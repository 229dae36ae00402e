DECLARE down(n : INT)
down 2049
PRINT "bad"
END
SUB down
  IF n > 1 THEN down n - 1
  RETURN
