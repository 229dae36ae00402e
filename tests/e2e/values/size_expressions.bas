' sizes given by a built-in constant and by an expression
DIM a[WM_LBUTTONUP] : INT
DIM b[2*3] : INT
a[513] = 5
b[5] = 6
PRINT a[513]
PRINT b[5]
a[514] = 1
