PRINT "before"
PRINT TIMER(1)
PRINT "not reached"
