' The terminal is put back when the run is interrupted while polling.
PRINT "READY"
REPEAT
  PRINT INKEY$(0),
UNTIL 0
