PRINT "before"
PRINT ABS()
PRINT "not reached"
