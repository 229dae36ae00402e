' A subroutine that prints while the outer print fetches its arguments:
' its line comes first, the outer line follows whole.
PRINT "outer ", inner(), " end"
PRINT "again ", inner(), inner()
END
SUB inner
  PRINT "inner ", 7
  RETURN "v"
