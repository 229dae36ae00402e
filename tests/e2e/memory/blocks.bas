' A block of 10 INT records: zero-filled, records by number with an
' optional byte offset, resized keeping its contents, freed twice.
DIM m : MEMORY
DIM i, k, v : INT
DIM c : CHAR
PRINT "allocate 10 x 4: ", MEMALLOC(m, 10, 4)
FOR k = 1 TO 10
  MEMGET m, k, v
  i = i + v
NEXT k
PRINT "sum of the fresh block: ", i
i = 7
MEMPUT m, 3, i
PRINT "bytes 8 to 11:",
FOR k = 8 TO 11
  MEMGET m, 1, c, k
  v = c
  PRINT " ", v,
NEXT k
PRINT
MEMGET m, 3, v
PRINT "record 3: ", v
MEMGET m, 2, v, 4
PRINT "record 2 at offset 4: ", v
MEMGET m, 10, v
PRINT "record 10: ", v
i = 258
MEMPUT m, 1, i, 1
MEMGET m, 1, c, 1
v = c
PRINT "258 at offset 1, bytes 1 and 2: ", v,
MEMGET m, 1, c, 2
v = c
PRINT v
i = 1234
MEMPUT m, 1, i
PRINT "resize to 5 x 4: ", MEMALLOC(m, 5, 4)
MEMGET m, 1, v
PRINT v,
MEMGET m, 3, v
PRINT v
PRINT "grow to 100: ", MEMALLOC(m, 25, 4)
MEMGET m, 25, v
PRINT "new record 25: ", v
MEMFREE m
MEMFREE m
v = 5
MEMGET m, 1, v
MEMPUT m, 1, v
PRINT "a freed block: ", MEMALLOC(m, 0, 4), v
