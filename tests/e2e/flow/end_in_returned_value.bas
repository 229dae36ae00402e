' A RETURN whose value calls a routine that ends the program: the run ends
' there, without an error and without printing the value.
DECLARE outer()
DECLARE stop_here()
PRINT "before"
PRINT outer()
PRINT "never"
END
SUB outer
  RETURN stop_here() + 1
SUB stop_here
  PRINT "ending"
  END
