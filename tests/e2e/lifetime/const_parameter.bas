' A constant passed by reference stays constant inside the subroutine.
DECLARE rename(s : STRING)
CONST label = "fixed"
rename label
PRINT label
END
SUB rename
  PRINT "got ", s
  s = "changed"
  RETURN
