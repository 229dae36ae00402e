' The edges of binary transfers: an indexed element takes the rest of its
' array, a STRING read from raw bytes always ends inside its buffer, a
' record whose file ends early reports 999, and writing to a stream opened
' for reading reports 998.
TYPE PAIR
  DIM n : INT
  DIM d : DOUBLE
ENDTYPE
DIM b : BFILE
DIM f : FILE
DIM arr[10] : INT
DIM back[10] : INT
DIM x[300] : CHAR
DIM c : CHAR
DIM s : STRING
DIM k, i : INT
DIM p : PAIR
FOR k = 0 TO 9
  arr[k] = k
NEXT k
OPEN b, "rest.bin", "W"
WRITE b, arr[7]
PRINT "arr[7] wrote ", SEEK(b)
SEEK b, 0
READ b, back[8]
PRINT FILE_STATUS, back[8], back[9], SEEK(b)
CLOSE b
FOR k = 0 TO 299
  x[k] = "x"
NEXT k
OPEN b, "xs.bin", "W"
WRITE b, x
SEEK b, 0
READ b, s
CLOSE b
PRINT "read a STRING of x: ", FILE_STATUS
' Its text is the buffer less the forced terminator: 254 characters.
OPEN f, "text.txt", "W"
WRITE f, s
CLOSE f
OPEN b, "text.txt", "R"
k = 0
WHILE READ(b, c) = 0
  i = c
  IF i = 120 THEN k = k + 1
WEND
CLOSE b
PRINT k, "characters"
' A record of 12 bytes from a file of 6: the INT arrives, the DOUBLE not whole.
OPEN b, "short.bin", "W"
i = 77
WRITE b, i
WRITE b, i
SEEK b, 0
PRINT "short record: ", READ(b, p), p.n
CLOSE b
' A stream opened for reading refuses writes.
OPEN f, "short.bin", "R"
PRINT "text write on R: ", WRITE(f, "nothing")
CLOSE f
OPEN b, "short.bin", "R"
PRINT "binary write on R: ", WRITE(b, i), PUT(b, 1, i)
PRINT "a record read still works: ", GET(b, 2, i), i
CLOSE b
