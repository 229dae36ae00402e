DIM f : FILE
OPEN f, "x.txt", "W"
SEEK f
