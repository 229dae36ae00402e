' A bare name line runs as a call while its name is a subroutine; once
' the subroutine is removed, the same line is no call any more.
DIM k : INT
k = 0
again:
k = k + 1
work
IF k = 2 THEN FREE work
IF k < 5 THEN GOTO again
PRINT "not reached"
END
SUB work
  PRINT "work ", k
  RETURN
