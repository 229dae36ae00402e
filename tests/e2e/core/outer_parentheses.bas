' Parentheses around the whole argument list enclose the arguments; a first
' argument in parentheses keeps its own.
PRINT ("a", "b")
PRINT (1, 2)
PRINT (1 + 1), "|"
PRINT (2) * 3, "|"
' Here the list does not end with the closing parenthesis, so the first
' argument is "(1, 2)", which is no value.
PRINT (1, 2), "|"
