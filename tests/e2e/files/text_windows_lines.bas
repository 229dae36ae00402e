' A text file written on Windows (CR LF line ends, a Ctrl-Z at its end)
' reads the same on every platform: lines without the CR, CR LF as one
' line feed for a CHAR, and nothing after the Ctrl-Z.
DIM f : FILE
DIM s : STRING
DIM i, code : INT
DIM c : CHAR
OPEN f, "lines.txt", "R"
READ f, s
PRINT "[", s, "]"
READ f, s
PRINT "[", s, "]"
READ f, i
PRINT i
READ f, c, c
code = c
PRINT "line end: ", code
READ f, s
PRINT "[", s, "] ", EOF(f)
READ f, s
PRINT "[", s, "] ", FILE_STATUS, EOF(f)
READ f, c
PRINT FILE_STATUS
CLOSE f
