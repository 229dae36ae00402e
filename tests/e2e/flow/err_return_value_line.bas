' An error in the value of a RETURN names the RETURN's line, not the line
' of the outermost call.
DECLARE outer(n : INT)
DECLARE inner(n : INT)
PRINT "start"
PRINT outer(0)
PRINT "never"
END
SUB outer
  RETURN inner(n) + 1
SUB inner
  PRINT "in inner"
  RETURN 10 / n
