' The classic interpreter benchmarks, 8: the GOTO loop with a power, a
' logarithm and a sine in every pass.
' lines: 500009
' longer: k < 100000 => k < 2000000
' Lines run: two DIMs, the assignment, DECIMALS, the label once, five lines a
' pass, four PRINTs.
DIM k : INT
DIM a, b, c : DOUBLE
k = 0
DECIMALS 6
again:
k = k + 1
a = k ^ 2
b = LOG(k)
c = SIN(k)
IF k < 100000 THEN GOTO again
PRINT k
PRINT a
PRINT b
PRINT c
