PRINT "before"
PRINT TIME$(1)
PRINT "not reached"
