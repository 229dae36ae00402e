' A RETURN whose value calls a subroutine that fails: the box names the
' failing line inside that subroutine.
DECLARE outer(n : INT)
DECLARE broken(n : INT)
x = outer(3)
END
SUB outer
  RETURN broken(n) * 2
SUB broken
  y = n / 0
  RETURN y
