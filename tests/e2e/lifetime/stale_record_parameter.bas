' The same for a record: its members went with it.
TYPE CELL
  DIM value : INT
  DIM next : POINTER
ENDTYPE
DECLARE walk(c : CELL)
DIM head : CELL
head.value = 1
walk head
END
SUB walk
  PRINT c.value
  FREE head
  PRINT c.value
  RETURN
