PRINT "before"
PRINT FORMAT$("# & .", "a", 5)
PRINT "not reached"
