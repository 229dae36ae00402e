' While a statement evaluates an expression, a subroutine the expression
' calls may remove only what it made itself: the statement may be using
' any variable that existed before (here the target x).
DECLARE tidy(n : INT)
DIM x : INT
x = tidy(2)
PRINT x
x = spoil(1)
PRINT "not reached"
END
SUB tidy
  DIM scratch : INT
  DIM p : POINTER
  scratch = n * 3
  p = NEW(INT, 1)
  #p = scratch
  scratch = #p + 1
  DELETE p
  FREE scratch, n
  RETURN 7
SUB spoil
  FREE x
  RETURN 0
