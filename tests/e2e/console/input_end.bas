' The end of input before any character fails the input.
DIM s : STRING
INPUT s
PRINT "[", s, "]"
INPUT "More? ", s
PRINT "not reached"
