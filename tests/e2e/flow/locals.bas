mk
mk
PRINT "back"
PRINT loc
END
SUB mk
  DIM loc : INT
  loc = loc + 1
  PRINT loc
  RETURN
