' 40 bytes asked for, 48 allocated: record 12 may be put, 13 not.
DIM m : MEMORY
DIM v : INT
MEMALLOC m, 10, 4
MEMPUT m, 12, v
MEMPUT m, 13, v
