' Records of record types in a block, the allocation size as the put limit,
' failed allocations, and a block shared with a subroutine.
TYPE PAIR
  DIM n : INT
  DIM d : DOUBLE
ENDTYPE
DECLARE release(block : MEMORY)
DIM m, other : MEMORY
DIM p, q : PAIR
DIM i : INT
DIM d : DOUBLE
DIM s : STRING
DIM raw[300] : CHAR
MEMALLOC m, 3, 12
p.n = 5
p.d = 2.5
MEMPUT m, 2, p
MEMGET m, 4, i
MEMGET m, 2, d, 8
PRINT "PAIR as record 2: INT at 12 ", i, "DOUBLE at 16", d
MEMGET m, 2, q
PRINT q.n, q.d
' 36 bytes asked for, 48 allocated: a put may use the whole allocation.
i = 9
MEMPUT m, 12, i
PRINT "put record 12 of INT into 36 bytes: done"
' A STRING read from raw bytes ends inside its buffer: 254 characters.
MEMALLOC other, 300, 1
FOR i = 0 TO 299
  raw[i] = "y"
NEXT i
MEMPUT other, 1, raw
MEMGET other, 1, s
PRINT s
PRINT "negative count: ", MEMALLOC(other, -1, 4)
PRINT "65536 x 65536: ", MEMALLOC(other, 65536, 65536)
PRINT "2147483647 x 2: ", MEMALLOC(other, 2147483647, 2)
MEMGET other, 1, s
PRINT "the block is kept: ", s
PRINT "resize to 0: ", MEMALLOC(other, 0, 1)
release other
MEMGET other, 1, s
PRINT "freed by the subroutine: ", MEMALLOC(other, 1, 1)
END

SUB release
  MEMFREE block
  RETURN
