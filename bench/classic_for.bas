' The classic interpreter benchmarks, 1: an empty FOR loop of 100,000 passes.
' lines: 100003
' longer: TO 100000 => TO 30000000
' Lines run: DIM, FOR once, NEXT 100000 times, PRINT.
DIM k : INT
FOR k = 1 TO 100000
NEXT k
PRINT k
