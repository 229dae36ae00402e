' Record 10 with an offset of 1 would read byte 40 of a 40-byte block.
DIM m : MEMORY
DIM v : INT
MEMALLOC m, 10, 4
MEMGET m, 10, v, 0
MEMGET m, 10, v, 1
