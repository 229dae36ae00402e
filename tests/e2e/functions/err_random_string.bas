PRINT "before"
PRINT RND("x")
PRINT "not reached"
