' A routine that removes a global, or a routine, leaves no lookup of the
' caller on the removed record: the caller declares the name again and
' finds the new one, and a removed routine is called no more.
DIM k, g : INT
k = 0
again:
g = g + 5
PRINT "g", g
drop
DIM g : INT
k = k + 1
IF k < 3 THEN GOTO again
target$ = "helper"
CALL $target$
helper
unhelp
helper
PRINT "not reached"
END
SUB drop
  FREE g
  RETURN
SUB helper
  PRINT "helper", g
  RETURN
SUB unhelp
  FREE helper
  RETURN
