' An address differs from run to run: printed and written to a file, it
' makes a case that never ends the same way twice, which the differential
' runs must tell from a difference the caches made.
DIM m : MEMORY
DIM f : FILE
MEMALLOC m, 1, 1
PRINT m
OPEN f, "a.txt", "W"
WRITE f, m
CLOSE f
