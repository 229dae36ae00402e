; Function keywords become tokens only when "(" follows them, so a type
; name or a variable spelled like one stays text; a string function may
; also stand without parentheses.
DIM INKEY_COUNT : INT
INKEY_COUNT = KEYSTATE(VK_LEFT) + 3
PRINT INKEY_COUNT
s$ = "[" + INKEY$(0) + "]" + INKEY$
PRINT s$
PRINT "INKEY$(0) stays text"
