' A key seen in the terminal counts as down (negative) and, the first time
' it is asked for, as pressed since the last query (bit 0): -32767.
PRINT "READY"
REPEAT
UNTIL KEYSTATE(37) = 0 - 32767
PRINT "AGAIN=", KEYSTATE(37)
PRINT "OTHER=", KEYSTATE(38)
