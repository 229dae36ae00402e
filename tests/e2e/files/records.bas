' Records by number: record n starts at (n - 1) times the record size, the
' bytes of one INT, of a whole array, of one record of a record type, of a
' whole STRING buffer.
TYPE PAIR
  DIM n : INT
  DIM d : DOUBLE
ENDTYPE
DIM b : BFILE
DIM i, j, code : INT
DIM c : CHAR
DIM ds[10] : DOUBLE
DIM back[10] : DOUBLE
DIM p, q : PAIR
DIM pairs[3] : PAIR
DIM s : STRING
OPEN b, "records.bin", "W"
PRINT "fresh: ", SEEK(b)
i = 7
PRINT "put INT 3: ", PUT(b, 3, i), SEEK(b)
SEEK b, 0
WHILE READ(b, c) = 0
  code = c
  PRINT code,
WEND
PRINT
ds[0] = 1.5
ds[9] = 9.5
PUT b, 2, ds
PRINT "put DOUBLE[10] 2: ", SEEK(b)
GET b, 2, back
PRINT back[0], back[9], SEEK(b)
CLOSE b
OPEN b, "pairs.bin", "W"
p.n = 3
p.d = 0.75
PUT b, 2, p
PRINT "put PAIR 2: ", SEEK(b)
pairs[1].n = 5
PUT b, 1, pairs[1]
PRINT "put pairs[1] as record 1: ", SEEK(b)
GET b, 2, q
PRINT q.n, q.d
GET b, 1, pairs[2]
PRINT pairs[2].n
PRINT "record 3 past the end: ", GET(b, 3, q), EOF(b)
SEEK b, 30
PRINT "half a record: ", GET(b, 3, q)
SEEK b, 4
PRINT "seek clears the end: ", EOF(b)
SEEK b, 12
READ b, i
PRINT i, SEEK(b)
CLOSE b
OPEN b, "strings.bin", "W"
s = "second"
PUT b, 2, s
PRINT "put STRING 2: ", SEEK(b)
s = ""
GET b, 2, s
PRINT s
' Positions outside 0 to 2147483647 fail with status 997 and move nothing.
SEEK b, -1
PRINT "seek -1: ", FILE_STATUS, SEEK(b)
SEEK b, 2147483648
PRINT "seek 2^31: ", FILE_STATUS, SEEK(b)
PRINT "record beyond 2^31: ", PUT(b, 8421506, s), SEEK(b)
SEEK b, 0
PRINT FILE_STATUS
CLOSE b
' A MEMORY variable's record is its block: 6 bytes, record 2 at offset 6.
DIM m : MEMORY
MEMALLOC m, 6, 1
OPEN b, "block.bin", "W"
PUT b, 2, m
PRINT "put a 6-byte block as record 2: ", SEEK(b)
CLOSE b
