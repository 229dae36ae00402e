' two dimensions, the first index varies fastest; indices by literal,
' variable and expression
DIM a[3,4] : INT
DIM i : INT
a[2,1] = 21
a[0,2] = 2
i = 2
PRINT a[i,1]
PRINT a[i-2, i]
PRINT a[0x2, 1]
a[i+1-1, 3] = 23
PRINT a[2,3]
PRINT a[1,1]
