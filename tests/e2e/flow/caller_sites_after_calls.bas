' The caller's names are found again after each call: a routine's local
' and parameter of a global's name hide it only inside the routine, its
' implicit locals are gone after its RETURN, and globals made by the caller
' after a call of the same names are new ones.
DECLARE shadow(g : INT)
DIM k, g : INT
k = 0
again:
k = k + 1
g = g + k
shadow k * 10
hide
PRINT "top", k, g
IF k < 3 THEN GOTO again
made = 5
PRINT made
hide
PRINT made
END
SUB shadow
  g = g + 1
  PRINT "param", g
  RETURN
SUB hide
  DIM g : DOUBLE
  g = g + 0.5
  made = made + 1
  PRINT "local", g, made
  RETURN
