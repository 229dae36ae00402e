' The same lines run again after the names they use were removed, declared
' again with another type, created, or hidden by a subroutine's local; a
' call inside the expression changes a variable the expression reads later.
DECLARE show()
DECLARE bump(v : INT)
DIM k : INT
DIM x : INT
DIM s : STRING
x = 5
k = 0
s = "ab"
again:
k = k + 1
PRINT x * 2 + k
PRINT bump(k) + k * 10
y = x + 1
PRINT y
PRINT s + "!"
IF k = 1 THEN
  FREE x
  DIM x : DOUBLE
  x = 2.5
  FREE s
  DIM s[3] : STRING
  s[1] = "cd"
END IF
IF k = 2 THEN
  FREE y
  FREE x
  x = 7
END IF
show
IF k < 3 THEN GOTO again
PRINT x, y, k
END
SUB show
  DIM x : STRING
  x = "local"
  PRINT x + "!" + s
  RETURN
SUB bump
  v = v + 1
  RETURN 100
