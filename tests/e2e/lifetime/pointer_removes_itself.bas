' A pointer that is a member of the record it designates goes with it:
' DELETE clears it only when it is still there.
TYPE NODE
  DIM value : INT
  DIM self : POINTER
ENDTYPE
DIM holder : POINTER
holder = NEW(NODE, 1)
#holder.value = 6
#holder.self = holder
PRINT #holder.value
DELETE #holder.self
PRINT "deleted"
PRINT #holder.value
