PRINT "before"
PRINT INSTR("a")
PRINT "not reached"
