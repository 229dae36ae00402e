' Line input after key polling reads a whole echoed line again.
DIM k : STRING
DIM name : STRING
PRINT "POLL[", INKEY$(0), "]"
INPUT "Name? ", name
PRINT "HI ", name
