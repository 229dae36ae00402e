DIM n : INT
DIM a[n] : INT
