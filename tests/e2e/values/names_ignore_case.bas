' one-character names compare like all others; thirty characters count
DIM x : INT
X = 5
PRINT x
DIM abcdefghijklmnopqrstuvwxyz0123456789 : INT
ABCDEFGHIJKLMNOPQRSTUVWXYZ0123 = 11
PRINT ABCDEFGHIJKLMNOPQRSTUVWXYZ0123XYZ
