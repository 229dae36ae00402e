' Values are concatenated as their formats give them; empty arguments add
' nothing; a trailing comma leaves the line open.
PRINT
PRINT "a",
PRINT "b"
PRINT ,
PRINT "c", , "d"
PRINT 5, "x", 2.5
PRINT 3.0
PRINT 3.25, "|"
PRINT 0 - 0.5, "|"
PRINT 1 + 2, "|"
PRINT 0xFFFFFFFF, 0x1F, "|"
PRINT 4294967296, "|"
PRINT "", "", "e"
