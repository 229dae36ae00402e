PRINT "before"
PRINT MID$("HELLO", 0)
PRINT "not reached"
