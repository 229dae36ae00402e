' Loop-heavy work: nested FOR loops, a WHILE with a condition and a
' recursive Fibonacci of 22.
DECLARE fib(n : INT)
DIM i, j, k, total, r : INT
total = 0
FOR i = 1 TO 100
  FOR j = 1 TO 100
    FOR k = 1 TO 10
      total = total + 1
    NEXT k
  NEXT j
NEXT i
PRINT total
i = 0
WHILE i < 100000
  i = i + 1
WEND
PRINT i
r = fib(22)
PRINT r
END
SUB fib
  IF n < 2 THEN RETURN n
  RETURN fib(n - 1) + fib(n - 2)
