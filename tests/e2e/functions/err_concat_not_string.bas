PRINT "before"
PRINT CONCAT$("a", 1)
PRINT "not reached"
