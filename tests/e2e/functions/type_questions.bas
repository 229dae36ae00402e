' The type a POINTER designates, and whether a variable is indexed
DIM d : DOUBLE
DIM s : STRING
DIM x : INT
DIM arr[4] : INT
DIM p, q, none : POINTER
p = d
q = arr
PRINT TARGETTYPE(p), TARGETTYPE(q), TARGETTYPE(none)
p = s
PRINT TARGETTYPE(p), ISARRAY(p), ISARRAY(q), ISARRAY(none)
PRINT ISARRAY(arr), ISARRAY(x), ISARRAY(s), ISARRAY(d), ISARRAY(5), ISARRAY("text")
