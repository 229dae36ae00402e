DIM a[3,4] : INT
a[3,0] = 1
