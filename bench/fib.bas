' Recursive Fibonacci of 22 through a subroutine with an INT parameter.
' lines: 85974
' longer: fib(22) => fib(29)
' Lines run: DECLARE, DIM, the assignment, PRINT and END; fib(22) makes 57313
' calls, each runs the IF line, and the 28656 calls with n >= 2 the RETURN
' line too (85969).
DECLARE fib(n : INT)
DIM r : INT
r = fib(22)
PRINT r
END
SUB fib
  IF n < 2 THEN RETURN n
  RETURN fib(n - 1) + fib(n - 2)
