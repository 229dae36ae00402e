PRINT "before"
LOCATE 1
