DIM f : FILE
OPEN f, "x.txt", "W"
READ f
