' Freeing through a stale copy frees nothing: no double free.
DIM m, copy : MEMORY
MEMALLOC m, 10, 4
copy = m
MEMFREE m
MEMFREE copy
