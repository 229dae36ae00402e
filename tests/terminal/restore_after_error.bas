' The terminal is put back when the run ends with an error box.
PRINT "POLL[", INKEY$(0), "]"
PRINT no_such_variable
