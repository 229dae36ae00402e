PRINT "before"
PRINT MID$("HELLO", 2, -1)
PRINT "not reached"
