' DELETE removes the variable a POINTER designates and clears the pointer;
' on a pointer that designates nothing it does nothing.
DIM p : POINTER
p = NEW(INT, 4)
#p[1] = 7
PRINT #p[1]
DELETE p
DELETE p
PRINT "cleared"
' A named variable can be deleted through a pointer as well.
DIM x : INT
x = 5
p = x
DELETE p
DIM x : STRING
x = "x is new"
PRINT x
PRINT #p
