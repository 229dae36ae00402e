' Every type of the text read table written with WRITE and read back with
' READ: the INT format skips the blank after a number, a STRING takes the
' rest of the line, a WORD and a DOUBLE leave the white space after them.
DIM f : FILE
DIM c : CHAR
DIM i, code : INT
DIM u : UINT
DIM w : WORD
DIM l : INT64
DIM ul : UINT64
DIM x : FLOAT
DIM d : DOUBLE
DIM s : STRING
i = 5
s = "ab"
d = 2.5
PRINT OPEN(f, "round.txt", "W")
WRITE f, i, s, d
WRITE f
WRITE f, "Q 12 ", "-7 4294967295 65535 -9000000000 18446744073709551615 1.5 -2.25e3"
PRINT WRITE(f, "tail text")
CLOSE f
OPEN f, "round.txt", "R"
READ f, i, s
PRINT i, "[", s, "]"
READ f, s
PRINT "empty line: [", s, "] ", FILE_STATUS
READ f, c, i, i, u, w
PRINT c, "|", i, "|", u, "|", w, "|"
READ f, c
code = c
PRINT "after the WORD: ", code
PRINT READ(f, l, ul, x, d)
PRINT l, "|", ul, "|", x, "|", d, "|"
READ f, c
code = c
PRINT "after the DOUBLE: ", code
READ f, s
PRINT "[", s, "] ", FILE_STATUS
CLOSE f
