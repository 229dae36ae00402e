' A subroutine is a variable too: freed, its name is gone.
DECLARE twice(n : INT)
PRINT twice(4)
FREE twice
DIM twice : INT
twice = 1
PRINT twice
END
SUB twice
  RETURN n * 2
