' Record 11 of a 40-byte block: 44 bytes would be needed.
DIM m : MEMORY
DIM v : INT
MEMALLOC m, 10, 4
MEMGET m, 10, v
MEMGET m, 11, v
