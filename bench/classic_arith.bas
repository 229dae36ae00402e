' The classic interpreter benchmarks, 3: the GOTO loop with arithmetic on
' the counter in every pass.
' lines: 300006
' longer: k < 100000 => k < 5000000
' Lines run: two DIMs, the assignment, the label once, three lines a pass,
' two PRINTs.
DIM k : INT
DIM a : DOUBLE
k = 0
again:
k = k + 1
a = k / k * k + k - k
IF k < 100000 THEN GOTO again
PRINT k
PRINT a
