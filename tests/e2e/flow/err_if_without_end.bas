DIM a : INT
a = 0
IF a THEN
  PRINT "x"
