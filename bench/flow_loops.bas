' Loop-heavy work: nested FOR loops, a WHILE with a condition and a
' recursive Fibonacci of 22.
' lines: 606180
' longer: TO 10 => TO 300
' longer: i < 100000 => i < 3000000
' longer: fib(22) => fib(29)
' Every line run counts, each time it runs (comments do not): 3 declaration
' lines; the FOR nest runs 1 + 100 + 10000 FOR lines, 100000 additions and
' NEXT k, 10000 NEXT j and 100 NEXT i (220201); PRINT and i = 0; the WHILE line
' tests 100001 times around 100000 additions and WENDs (300001); PRINT;
' r = fib(22), PRINT, END; fib(22) makes 57313 calls, each runs the IF line,
' and the 28656 calls with n >= 2 the RETURN line too (85969). An engine that
' counted every line it dispatched gave the same sum.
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
