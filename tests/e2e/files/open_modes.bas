' The mode table: R needs an existing file, W creates or truncates, A
' appends to a text file (creating it) and updates an existing binary file
' (never creating it). Only the first letter of the mode counts, in any case.
DIM f : FILE
DIM b : BFILE
DIM s : STRING
DIM i : INT
PRINT "R missing: ", OPEN(f, "missing.txt", "R"), FILE_STATUS
PRINT "R missing BFILE: ", OPEN(b, "missing.bin", "r")
PRINT "A missing BFILE: ", OPEN(b, "missing.bin", "A")
PRINT "R directory: ", OPEN(f, ".", "R"), OPEN(b, ".", "R")
PRINT "W creates: ", OPEN(f, "made.txt", "write")
WRITE f, "first"
CLOSE f
PRINT "A appends: ", OPEN(f, "made.txt", "a")
WRITE f, "second"
CLOSE f
PRINT "A creates text: ", OPEN(f, "appended.txt", "Append")
CLOSE f
OPEN f, "made.txt", "R"
READ f, s
PRINT s
READ f, s
PRINT s
CLOSE f
i = 42
OPEN b, "made.bin", "W"
WRITE b, i
CLOSE b
i = 0
PRINT "A on an existing BFILE: ", OPEN(b, "made.bin", "A")
PRINT SEEK(b)
READ b, i
PRINT i
i = 43
WRITE b, i
CLOSE b
OPEN b, "made.bin", "R"
READ b, i, i
PRINT i, SEEK(b)
CLOSE b
' W truncates.
OPEN b, "made.bin", "W"
PRINT READ(b, i), EOF(b)
CLOSE b
