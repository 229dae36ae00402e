' A routine of the system library, which removes its own arguments.
DECLARE "kernel32.dll", lstrlenA(s : STRING), INT
DIM s : STRING
s = "eleven char"
PRINT lstrlenA(s)
PRINT lstrlenA("")
PRINT lstrlenA(s + "s")
