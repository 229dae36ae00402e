' The error box names the source line, counting comment and blank lines.
PRINT "one"

; a comment of the other kind

   ' an indented comment
PRINT "two"
	
DIM n : INT
n = 2
; the next line is line 12
COLOR 1, 2, 3
PRINT "never"
