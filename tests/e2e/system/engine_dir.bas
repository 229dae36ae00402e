' The engine's directory ends with its separator
DIM h : INT
h = DIROPEN(EXEDIR$() + "engine_dir.tok")
PRINT DIRNEXT$(h)
x$ = EXEDIR$(1)
