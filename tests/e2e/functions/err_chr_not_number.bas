PRINT "before"
PRINT CHR$("A")
PRINT "not reached"
