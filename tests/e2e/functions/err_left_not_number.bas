PRINT "before"
PRINT LEFT$("abc", "x")
PRINT "not reached"
