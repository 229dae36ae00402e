' Key-code mode gives the low byte of the virtual-key code: the left arrow
' is 37, which prints as "%"; nothing pending prints nothing.
PRINT "READY"
REPEAT
  PRINT INKEY$(1),
UNTIL 0
