PRINT "before"
PRINT RIGHT$("HELLO", -1)
PRINT "not reached"
