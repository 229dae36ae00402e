' Reading past the last line: the STRING keeps its value, the status is 999
' and EOF gives 16. A number scan at the end also gives 999; a read stops at
' the first target that fails.
DIM f : FILE
DIM s : STRING
DIM i, j : INT
OPEN f, "end.txt", "W"
WRITE f, "only line"
CLOSE f
OPEN f, "end.txt", "R"
READ f, s
PRINT "[", s, "] ", FILE_STATUS, EOF(f)
s = "kept"
READ f, s
PRINT "[", s, "] ", FILE_STATUS, EOF(f)
CLOSE f
OPEN f, "end.txt", "W"
WRITE f, "7"
CLOSE f
OPEN f, "end.txt", "R"
i = 1
j = 2
PRINT READ(f, i, j), i, j, EOF(f)
PRINT READ(f, i), i
CLOSE f
' A line that is not a number: nothing is converted.
OPEN f, "end.txt", "W"
WRITE f, "x1"
CLOSE f
OPEN f, "end.txt", "R"
PRINT READ(f, i), i, EOF(f)
READ f, s
PRINT "[", s, "]"
CLOSE f
