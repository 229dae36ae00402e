' A label that clashes with a system variable fails the label scan before
' the first line runs: nothing is printed and no box is shown.
PRINT "never"
SYSTEM_INT0:
PRINT "never either"
