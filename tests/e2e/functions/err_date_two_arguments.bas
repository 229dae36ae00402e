PRINT "before"
PRINT DATE$("d", "M")
PRINT "not reached"
