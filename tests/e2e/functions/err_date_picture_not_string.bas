PRINT "before"
PRINT DATE$(5)
PRINT "not reached"
