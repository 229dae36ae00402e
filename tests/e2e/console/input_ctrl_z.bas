' A Ctrl-Z in redirected input ends it for good, as Windows reads it: the
' line holding it keeps what came before, and the next input finds the end.
DIM s : STRING
INPUT s
PRINT "[", s, "]"
INPUT s
PRINT "[", s, "]"
INPUT s
PRINT "not reached"
