' A pointer to a freed variable designates nothing, and so does every copy
' made of it afterwards; a new variable of the same name is another one.
DIM x[100] : INT
DIM p, q : POINTER
x[50] = 8
p = x
PRINT #p[50]
FREE x
DIM x[100] : INT
q = p
PRINT #q[50]
