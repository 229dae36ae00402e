DIM a, b : INT
a = 1
b = 0
IF a THEN
  PRINT "t1"
ELSE
  PRINT "bad1"
END IF
IF b THEN
  IF a THEN PRINT "bad2"
  PRINT "bad3"
END IF
PRINT "single-line IF opens no block"
IF b THEN
  IF a THEN
    PRINT "bad4"
  ELSE
    PRINT "bad5"
  END IF
ELSE
  PRINT "outer else"
END IF
IF a THEN PRINT "one" ELSE PRINT "bad6"
IF b THEN PRINT "bad7" ELSE PRINT "two"
IF b THEN PRINT "bad8"
IF a = 1 THEN IF b = 0 THEN PRINT "nested single"
IF a THEN
  IF b THEN
    PRINT "bad9"
  END IF
  PRINT "then part"
ELSE
  PRINT "bad10"
END IF
PRINT "end"
