DIM s : STRING
s = "kept"
x$ = DIRNEXT$(0)
