' Storage beyond 32 bits is refused, never given short.
DIM p : POINTER
p = NEW(STRING, 20000000)
