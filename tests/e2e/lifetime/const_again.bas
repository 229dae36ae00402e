' The value is assigned before the mark is set, so running the same
' declaration a second time meets a constant.
FOR i = 1 TO 2
  PRINT "pass ", i
  CONST size = 4
NEXT i
