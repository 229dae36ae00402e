' A label line loses anything written after its colon; a line without
' blanks that holds a colon is a label line as well.
DIM x : STRING
x = "kept"
x="a:b"
PRINT x
GOTO later
PRINT "skipped"
later: PRINT "lost"
PRINT "after later"
' Two declarations of one label: the first one stays.
GOTO twice
twice:
PRINT "first"
END
twice:
PRINT "second"
