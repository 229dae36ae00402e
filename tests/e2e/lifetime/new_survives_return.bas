' An anonymous variable belongs to no scope: it outlives the subroutine
' that made it, and lives until it is deleted (or the run ends).
DIM p : POINTER
make
#p = #p + 1
PRINT #p
DELETE p
END
SUB make
  p = NEW(INT, 1)
  #p = 99
  RETURN
