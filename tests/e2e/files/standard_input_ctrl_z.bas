' A Ctrl-Z ends redirected standard input for good, whether INPUT or READ
' meets it first.
DIM s : STRING
DIM i : INT
READ SYSTEM_STDIN0, i
PRINT i
INPUT s
PRINT "[", s, "]"
PRINT READ(SYSTEM_STDIN0, s), EOF(SYSTEM_STDIN0), "[", s, "]"
