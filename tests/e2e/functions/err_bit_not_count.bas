PRINT "before"
PRINT NOT(1, 2)
PRINT "not reached"
