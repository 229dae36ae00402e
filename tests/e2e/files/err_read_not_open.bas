DIM f : FILE
DIM s : STRING
PRINT OPEN(f, "missing.txt", "R")
READ f, s
