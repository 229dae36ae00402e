PRINT "before"
PRINT FORMAT$("###")
PRINT "not reached"
