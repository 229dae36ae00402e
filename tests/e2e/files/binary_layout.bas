' Every type through a BFILE as its raw bytes: the position after each
' write shows the bytes the value took, and reading back restores it.
TYPE PAIR
  DIM n : INT
  DIM d : DOUBLE
ENDTYPE
TYPE NEST
  DIM tag : CHAR
  DIM pairs[2] : PAIR
  DIM w : WORD
ENDTYPE
DIM b : BFILE
DIM c : CHAR
DIM w : WORD
DIM i : INT
DIM u : UINT
DIM x : FLOAT
DIM d : DOUBLE
DIM l : INT64
DIM ul : UINT64
DIM s : STRING
DIM small[4] : ISTRING
DIM arr[3] : INT
DIM p : PAIR
DIM nest : NEST
DIM m : MEMORY
c = "Z"
w = 65535
i = -2
u = 4000000000
x = 1.25
d = -0.5
l = -9000000000
ul = 18000000000000000000
s = "text"
small = "abcd"
arr[0] = 10
arr[1] = 20
arr[2] = 30
p.n = 7
p.d = 0.25
nest.tag = "N"
nest.pairs[1].n = 9
nest.w = 3
MEMALLOC m, 3, 2
MEMPUT m, 1, w
OPEN b, "layout.bin", "W"
WRITE b, c
PRINT "CHAR ", SEEK(b)
WRITE b, w
PRINT "WORD ", SEEK(b)
WRITE b, i, u, x
PRINT "INT UINT FLOAT ", SEEK(b)
WRITE b, d, l, ul
PRINT "DOUBLE INT64 UINT64 ", SEEK(b)
WRITE b, s
PRINT "STRING ", SEEK(b)
WRITE b, small
PRINT "ISTRING[4] ", SEEK(b)
WRITE b, arr
PRINT "INT[3] ", SEEK(b)
WRITE b, p
PRINT "PAIR ", SEEK(b)
WRITE b, nest
PRINT "NEST ", SEEK(b)
WRITE b, m
PRINT "MEMORY of 6 ", SEEK(b)
CLOSE b
c = "a"
w = 0
i = 0
u = 0
x = 0
d = 0
l = 0
ul = 0
s = ""
small = ""
arr[1] = 0
p.n = 0
p.d = 0
nest.pairs[1].n = 0
nest.w = 0
MEMFREE m
MEMALLOC m, 6, 1
OPEN b, "layout.bin", "R"
PRINT READ(b, c, w, i, u, x, d, l, ul, s, small, arr, p, nest, m)
CLOSE b
PRINT c, " ", w, " ", i, u, x, d, l, ul, s, " ", small
PRINT arr[0], arr[1], arr[2], p.n, p.d, nest.tag, " ", nest.pairs[1].n, nest.w
MEMGET m, 1, w
PRINT w
