PRINT "before"
PRINT MID$(12, 1)
PRINT "not reached"
