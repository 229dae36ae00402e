' One line of standard input into each target type, printed back.
DIM i : INT
DIM u : UINT
DIM w : WORD
DIM f : FLOAT
DIM d : DOUBLE
DIM b : INT64
DIM ub : UINT64
DIM c : CHAR
DIM s : STRING
DIM t[10] : ISTRING
INPUT i
PRINT i, "|"
INPUT i
PRINT i, "|"
INPUT i
PRINT i, "|"
INPUT i
PRINT i, "|"
INPUT i
PRINT i, "|"
INPUT u
PRINT u, "|"
INPUT u
PRINT u, "|"
INPUT w
PRINT w, "|"
INPUT w
PRINT w, "|"
INPUT f
PRINT f, "|"
INPUT d
PRINT d, "|"
INPUT d
PRINT d, "|"
INPUT b
PRINT b, "|"
INPUT b
PRINT b, "|"
INPUT ub
PRINT ub, "|"
INPUT c
PRINT c, "|"
INPUT s
PRINT s, "|"
INPUT t
PRINT t, "|"
INPUT "Name? ", s
PRINT s
INPUT s
PRINT "[", s, "]"
