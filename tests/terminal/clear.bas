' Clearing fills every cell in the current colours and homes the cursor.
PRINT "LINE1"
PRINT "LINE2"
LOCATE 8, 20
PRINT "FAR"
COLOR 15, 1
CLS
PRINT "AFTER",
' Text further on in other colours shows the colours of the cleared cells
' before it.
COLOR 0, 2
LOCATE 4, 10
PRINT "Z",
LOCATE 1, 6
