' A key taken from the queue discards every other pending key.
PRINT "READY"
REPEAT
UNTIL KEYSTATE(88) < 0
PRINT "FIRST[", INKEY$(0), "]"
PRINT "NEXT[", INKEY$(0), "]"
