PRINT "before"
PRINT SIN(1, 2)
PRINT "not reached"
