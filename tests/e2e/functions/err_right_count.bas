PRINT "before"
PRINT RIGHT$("HELLO", 1, 2)
PRINT "not reached"
