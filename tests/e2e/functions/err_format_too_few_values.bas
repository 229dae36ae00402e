PRINT "before"
PRINT FORMAT$("# #", 1)
PRINT "not reached"
