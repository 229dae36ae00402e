' A plain assignment whose value is a designated variable reads it, as LET
' and PRINT do; #p in a longer value is an expression.
DIM x : INT
DIM s : STRING
DIM p, q : POINTER
DIM t : INT
x = 7
p = x
t = #p
PRINT t
u = #p
PRINT u
t = #p + 1
PRINT t
s = "text"
q = s
w$ = #q
PRINT w$
