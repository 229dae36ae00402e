PRINT "before"
PRINT MID$("HELLO")
PRINT "not reached"
