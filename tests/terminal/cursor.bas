' Row first, then column, both counted from 1; a position outside the
' screen is refused and the cursor stays where it was.
LOCATE 5, 10
PRINT "X",
LOCATE 1, 1
PRINT "TL",
LOCATE 3, 7
LOCATE 500, 500
LOCATE 0, 0
