' Every console call of the console statements, once, with output and input
' through pipes.
DIM s : STRING
PRINT "before"
COLOR 14
COLOR 15, 1
COLOR , 1
LOCATE 5, 10
CLS
PRINT "after"
PRINT "K", KEYSTATE(37)
INPUT s
PRINT "GOT ", INKEY$(0), INKEY$(1), s
