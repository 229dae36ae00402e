' The classic interpreter benchmarks, 5: the arithmetic GOTO loop with a
' call of a parameterless subroutine in every pass.
' lines: 500007
' longer: k < 100000 => k < 4000000
' Lines run: two DIMs, the assignment, the label once; five lines a pass
' (the call and the subroutine's RETURN among them); two PRINTs and END.
DIM k : INT
DIM a : DOUBLE
k = 0
again:
k = k + 1
a = k / k * k + k - k
work
IF k < 100000 THEN GOTO again
PRINT k
PRINT a
END
SUB work
  RETURN
