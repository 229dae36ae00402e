' A text read has no form for a handle: the MEMORY block is kept.
DIM f : FILE
DIM m : MEMORY
OPEN f, "x.txt", "W"
WRITE f, "12345"
CLOSE f
OPEN f, "x.txt", "R"
READ f, m
