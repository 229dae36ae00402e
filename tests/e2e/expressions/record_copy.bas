' Records copy member by member; different record types copy their common
' leading members and stop at the first type mismatch.
TYPE POINT
  DIM x, y : INT
  DIM label : STRING
ENDTYPE
TYPE OTHER
  DIM x, y : INT
  DIM z : DOUBLE
ENDTYPE
DIM p, q : POINT
DIM o : OTHER
p.x = 1
p.y = 2
p.label = "first"
q = p
PRINT q.x, q.y, q.label
p.x = 5
PRINT q.x
o = p
