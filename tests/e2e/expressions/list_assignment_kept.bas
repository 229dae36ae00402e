DIM a[10] : INT
a[7] = 9
LET a[8] = 1, 2
PRINT a[7], a[8], a[9]
DIM s : STRING
s = "hello"
s[0] = "J"
PRINT s
s[1] = "abc"
PRINT s
s = "abc"
PRINT s
DIM short[5] : ISTRING
short = "abcdefghij"
PRINT short
