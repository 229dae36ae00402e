DECLARE fib(n : INT)
DECLARE fact(n : INT, acc : INT)
DIM r : INT
r = fib(15)
PRINT r
fact 5, 1
END
SUB fib
  IF n < 2 THEN RETURN n
  RETURN fib(n - 1) + fib(n - 2)
SUB fact
  IF n = 0 THEN PRINT acc
  IF n = 0 THEN RETURN
  fact n - 1, acc * n
  PRINT n
  RETURN
