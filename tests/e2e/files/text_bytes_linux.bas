' The bytes a text FILE holds on disk, read back through a BFILE: the
' platform's text mode decides the line end.
DIM f : FILE
DIM b : BFILE
DIM i, code : INT
DIM c : CHAR
DIM d : DOUBLE
DIM s : STRING
i = 5
s = "ab"
d = 2.5
OPEN f, "bytes.txt", "W"
WRITE f, i, s, d
WRITE f
CLOSE f
OPEN b, "bytes.txt", "R"
WHILE READ(b, c) = 0
  code = c
  PRINT code,
WEND
PRINT
PRINT SEEK(b)
CLOSE b
