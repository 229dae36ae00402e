' Subroutines called inside expressions: arguments by value and by name,
' results picked up from the system variables.
DECLARE twice(n : INT)
DECLARE greet(who : STRING)
DECLARE bump(v : INT)
DIM k : INT
k = twice(5) + twice(1) * 2
PRINT k
PRINT twice(twice(3))
PRINT greet("you") + "!"
k = 10
PRINT bump(k) + k
PRINT -seven
PRINT (seven)
PRINT twice(-1), twice(-2147483648 / 2), twice(1 - 4)
END
SUB twice
  RETURN n * 2
SUB greet
  RETURN "hello " + who
SUB bump
  v = v + 1
  RETURN 100
SUB seven
  RETURN 7
