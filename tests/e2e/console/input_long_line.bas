' A typed line keeps its first 254 characters; the rest of that line is
' dropped and the next line is read whole.
DIM s : STRING
INPUT s
PRINT s
INPUT s
PRINT s
