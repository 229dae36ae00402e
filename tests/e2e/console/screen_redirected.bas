' With standard output redirected the screen operations do nothing, and no
' key is pending.
PRINT "one"
COLOR 14, 1
LOCATE 3, 4
CLS
COLOR , 2
PRINT "two"
PRINT "[", INKEY$(0), INKEY$(1), "]"
PRINT KEYSTATE(37), KEYSTATE(65)
