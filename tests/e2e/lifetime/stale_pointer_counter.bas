' A counted loop over what a pointer designates, once that variable was
' freed, fails with error 10, as every other use of it does: no variable is
' made of the name.
DIM x : INT
DIM v : POINTER
v = x
FOR #v = 1 TO 2
  PRINT #v
NEXT #v
FREE x
FOR #v = 1 TO 2
  PRINT "not reached"
NEXT #v
