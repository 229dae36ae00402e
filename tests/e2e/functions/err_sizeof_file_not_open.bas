PRINT "before"
DIM f : FILE
PRINT LEN(f)
PRINT "not reached"
