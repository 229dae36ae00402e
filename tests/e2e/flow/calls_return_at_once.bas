' A subroutine whose first line is a bare RETURN is still a call: it takes
' a frame of the control stack while it runs (the 2049th active call fails
' with error 34), leaves SYSTEM values and the caller's variables as they
' were, and gives no value to an expression.
DECLARE deep(n : INT)
DIM k : INT
k = 5
work
work
PRINT "after", k
deep 2047
PRINT "2048 calls"
deep 2048
PRINT "not reached"
END
SUB work
  RETURN
SUB deep
  IF n > 1 THEN deep n - 1
  IF n = 1 THEN work
  RETURN
