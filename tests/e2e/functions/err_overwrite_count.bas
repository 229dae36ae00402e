PRINT "before"
DIM s : STRING
OVERWRITE s, 1, 1
PRINT "not reached"
