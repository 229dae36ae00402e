' MEMFREE with other than one argument does nothing and raises no error
' (the pack-time checks refuse it, so this case packs without them).
DIM m : MEMORY
PRINT MEMALLOC(m, 4, 4)
MEMFREE m, 1
MEMFREE
PRINT SIZEOF(m)
MEMFREE m
PRINT SIZEOF(m)
