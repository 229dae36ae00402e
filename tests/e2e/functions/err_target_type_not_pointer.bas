PRINT "before"
DIM x : INT
PRINT TARGETTYPE(x)
PRINT "not reached"
