' Unbalanced parentheses in a statement's arguments fail it with 18 before
' it runs.
PRINT "a"
PRINT (1
PRINT "never"
