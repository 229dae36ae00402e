' The built-in record stays; the pointer is cleared all the same.
DIM p : POINTER
p = DECIMAL_PREC
DELETE p
