DIM h : INT
h = DIROPEN("*.tok")
PRINT DIRNEXT$(h)
DIRCLOSE h
' A closed handle, one never opened: the empty string, and no harm
PRINT "[" + DIRNEXT$(h) + "]"
DIRCLOSE h
PRINT "[" + DIRNEXT$(12345) + "]"
DIRCLOSE 12345
DIRCLOSE 0
' An empty pattern lists the current directory
h = DIROPEN("")
IF h > 0 THEN PRINT "listed"
