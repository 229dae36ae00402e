' NEW of a name that is no type succeeds and designates nothing.
DIM p : POINTER
p = NEW(NOSUCHTYPE, 2)
PRINT "made"
PRINT #p
