' A subroutine's name followed by its arguments is a call, with or without
' parentheses; with a blank before '(' the parenthesised text is one argument.
DECLARE show(a : INT, b : INT)
DECLARE one(a : INT)
show 1, 2
show(3, 4)
show( 5 , 6 )
one (7)
one(8)
one 9
END
SUB show
  PRINT a, b, "|"
  RETURN
SUB one
  PRINT a, "|"
  RETURN
