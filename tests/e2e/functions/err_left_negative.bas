PRINT "before"
PRINT LEFT$("HELLO", -1)
PRINT "not reached"
