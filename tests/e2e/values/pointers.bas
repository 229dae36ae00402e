' a pointer designates the variable it was last assigned from; # reaches it
DIM x : INT
DIM p, q : POINTER
x = 4
p = x
PRINT #p
#p = 9
PRINT x
' DECIMAL_PREC reads inside expressions
PRINT DECIMAL_PREC + 1
' q designates nothing
PRINT #q
