' CR LF line ends count the same as LF ones.
PRINT "a"

; comment
COLOR 1, 2, 3
PRINT "never"
