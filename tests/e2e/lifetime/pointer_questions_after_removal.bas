' A pointer whose variable was removed designates nothing: the pointer
' questions answer for the pointer itself and never read the removed record.
DIM p, q : POINTER
DIM a[3] : INT
p = a
q = p
PRINT TARGETTYPE(p), ISARRAY(p)
FREE a
PRINT TARGETTYPE(p), ISARRAY(p), TARGETTYPE(q)
p = NEW(DOUBLE, 2)
PRINT TARGETTYPE(p), ISARRAY(p)
DELETE p
PRINT TARGETTYPE(p), ISARRAY(p)
