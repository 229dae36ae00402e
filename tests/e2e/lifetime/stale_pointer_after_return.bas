' A subroutine's locals end at its return; a global pointer left designating
' one designates nothing afterwards.
DIM p : POINTER
keep
PRINT "returned"
PRINT #p
END
SUB keep
  DIM local : INT
  local = 3
  p = local
  PRINT #p
  RETURN
