' Nothing but comments and blank lines: nothing runs, nothing is shown.

; PRINT "not a statement"
    ' PRINT "nor this"
