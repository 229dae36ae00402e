' A copy of an address whose block was freed through another variable.
DIM m, copy : MEMORY
DIM v : INT
MEMALLOC m, 10, 4
copy = m
MEMFREE m
MEMGET copy, 1, v
