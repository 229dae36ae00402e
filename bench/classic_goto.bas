' The classic interpreter benchmarks, 2: a loop of 100,000 passes built from
' a label, an IF and a GOTO.
' lines: 200004
' longer: k < 100000 => k < 10000000
' Lines run: DIM, the assignment, the label once (a jump lands after it),
' two lines a pass, PRINT.
DIM k : INT
k = 0
again:
k = k + 1
IF k < 100000 THEN GOTO again
PRINT k
