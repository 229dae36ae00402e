PRINT "before"
PRINT LEN(5)
PRINT "not reached"
