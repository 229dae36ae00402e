PRINT "before"
PRINT FORMAT$(5, 5)
PRINT "not reached"
