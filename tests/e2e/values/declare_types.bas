' several names of one type, type names in any case
DIM a, b, c : INT
DIM w : word
DIM s : STRING
DIM t[5] : ISTRING
a = 1
b = 2
c = a + b
w = 7
PRINT c
PRINT w
t = "abcdefgh"
PRINT t
s = "left"
PRINT s
