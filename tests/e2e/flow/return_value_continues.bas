' A RETURN with a value still continues after the calling line, at every
' depth, and a call inside the value runs in the subroutine's scope.
DECLARE twice(n : INT)
DECLARE add1(n : INT)
PRINT twice(4)
x = twice(add1(1))
PRINT x
PRINT "done"
END
SUB twice
  RETURN add1(n) + add1(n) - 2
SUB add1
  RETURN n + 1
