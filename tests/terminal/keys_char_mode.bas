' Character mode gives the key's character; a key without one (an arrow)
' gives the empty string; nothing pending gives the empty string at once.
PRINT "E[", INKEY$(0), "]"
PRINT "READY"
REPEAT
  PRINT INKEY$(0),
UNTIL 0
