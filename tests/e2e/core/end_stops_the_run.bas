' The program end stops the run with success although lines follow.
PRINT "before"
END
PRINT "after"
COLOR 1, 2, 3
