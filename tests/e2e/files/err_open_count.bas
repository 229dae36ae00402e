DIM f : FILE
OPEN f, "x.txt"
