PRINT "before"
DIM w : WORD
w = 65
PRINT STRING$(3, w)
PRINT "not reached"
