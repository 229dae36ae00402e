' Input lines ended by CR LF read the same on both platforms: the CR belongs
' to the newline, not to the line.
DIM s : STRING
DIM c : CHAR
DIM i : INT
INPUT s
PRINT "[", s, "]"
INPUT c
PRINT "[", c, "]"
INPUT "Number? ", i
PRINT i
INPUT s
PRINT "[", s, "]"
