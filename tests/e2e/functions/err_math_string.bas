PRINT "before"
PRINT SQR("4")
PRINT "not reached"
