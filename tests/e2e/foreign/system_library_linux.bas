' A routine of the C library, which removes no arguments ("!").
DECLARE "!libc.so.6", strlen(s : STRING), INT
DIM s : STRING
s = "eleven char"
PRINT strlen(s)
PRINT strlen("")
PRINT strlen(s + "s")
