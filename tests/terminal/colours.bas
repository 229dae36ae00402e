' Text attributes: bits 0-3 foreground, 4-7 background (blue 1, green 2,
' red 4, intensity 8).
COLOR 14
PRINT "YEL"
COLOR 15, 1
PRINT "WOB"
COLOR , 1
PRINT "BOB"
COLOR 4, 2
PRINT "RG"
COLOR 9
PRINT "BLU"
COLOR 7, 0
PRINT "END"
