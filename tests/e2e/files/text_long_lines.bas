' A STRING takes at most its capacity minus two characters of a line; the
' rest of the line is left for the next read.
DIM f : FILE
DIM short[5] : ISTRING
DIM s, rest : STRING
DIM line : STRING
DIM k : INT
FOR k = 1 TO 20
  line = line + "0123456789"
NEXT k
OPEN f, "long.txt", "W"
WRITE f, "abcdefghij"
WRITE f, line, line
CLOSE f
OPEN f, "long.txt", "R"
READ f, short
PRINT "[", short, "]"
READ f, short
PRINT "[", short, "]"
READ f, short
PRINT "[", short, "]"
READ f, s, rest
PRINT "[", rest, "]"
CLOSE f
