' Precedence, associativity and the operators of every level.
PRINT 2 + 3 * 4 ^ 2
PRINT 10 - 4 - 3
PRINT 2 ^ 3 ^ 2
PRINT 1 = 1 & 2
PRINT -7 % 3
PRINT 6 || 3
PRINT &HFF + 0xFF
PRINT "ab" + "cd" = "abcd"
DIM c : CHAR
c = 200
PRINT c + 0
PRINT 5 / (c - c)
