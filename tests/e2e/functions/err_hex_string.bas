PRINT "before"
PRINT HEX$("FF")
PRINT "not reached"
