' FREE removes named variables, one after another; the names can then be
' declared again.
DIM a, b : INT
DIM words[3] : STRING
DIM p : POINTER
a = 1
b = 2
p = NEW(DOUBLE, 2)
FREE a, b, #p, words
DIM a : STRING
a = "a again"
PRINT a
DIM words : INT
words = 3
PRINT words
FREE
PRINT b
