' Cursor positions are counted from 1 and cut to 16 bits; the extremes of
' the integer range are refused by the console, never an overflow.
LOCATE -2147483648, 2147483647
LOCATE 0, 0
PRINT "still here"
