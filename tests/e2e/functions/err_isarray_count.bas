PRINT "before"
PRINT ISARRAY()
PRINT "not reached"
