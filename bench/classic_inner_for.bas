' The classic interpreter benchmarks, 7: the loop with the call and an inner
' FOR that stores into a 5-element array.
' lines: 1600008
' longer: k < 100000 => k < 1000000
' Lines run: three DIMs, the assignment, the label once; sixteen lines a
' pass (the call, RETURN, FOR, five stores and five NEXTs among them); two
' PRINTs and END.
DIM k, l : INT
DIM a : DOUBLE
DIM m[5] : DOUBLE
k = 0
again:
k = k + 1
a = k / k * k + k - k
work
FOR l = 0 TO 4
  m[l] = a + l
NEXT l
IF k < 100000 THEN GOTO again
PRINT k
PRINT m[4]
END
SUB work
  RETURN
