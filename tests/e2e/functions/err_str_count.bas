PRINT "before"
PRINT STR$(1, 2)
PRINT "not reached"
