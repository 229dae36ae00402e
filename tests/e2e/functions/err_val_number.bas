PRINT "before"
PRINT VAL(12)
PRINT "not reached"
