' A line that is neither coded, an assignment nor a call of a known
' subroutine fails with 1.
DIM counter : INT
PRINT "a"
nothing_known 1, 2
PRINT "never"
