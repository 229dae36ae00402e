; Error boxes name the source line: comments and blank lines count.

' another comment
x = 1
GOTO nowhere
