PRINT "before"
PRINT FORMAT$("###", "x")
PRINT "not reached"
