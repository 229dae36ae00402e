' Another pointer to a deleted variable designates nothing: using it fails
' with error 10 and never reaches the freed memory.
DIM p, q : POINTER
p = NEW(STRING, 1)
#p = "gone soon"
q = p
PRINT #q
DELETE p
#q = "written after the delete"
