' A parameter that received no argument has no storage: a number reads
' as zero, but a string parameter without one is refused when used.
DECLARE greet(s : STRING, n : INT)
greet
PRINT "not reached"
END
SUB greet
PRINT n
PRINT s
RETURN
