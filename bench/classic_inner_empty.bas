' The classic interpreter benchmarks, 6: the loop with the call and an empty
' inner FOR of five passes.
' lines: 1100007
' longer: k < 100000 => k < 1000000
' Lines run: two DIMs, the assignment, the label once; eleven lines a pass
' (the call, RETURN, FOR and five NEXTs among them); two PRINTs and END.
DIM k, l : INT
DIM a : DOUBLE
k = 0
again:
k = k + 1
a = k / k * k + k - k
work
FOR l = 1 TO 5
NEXT l
IF k < 100000 THEN GOTO again
PRINT k
PRINT a
END
SUB work
  RETURN
