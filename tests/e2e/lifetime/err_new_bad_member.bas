' The member lines of a record type must be declarations.
TYPE BROKEN
  PRINT "not a member"
ENDTYPE
DIM p : POINTER
p = NEW(BROKEN, 2)
