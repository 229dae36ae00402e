' With a blank between the name and '(' the parentheses hold one argument,
' so a subroutine of two parameters gets too few.
DECLARE show(a : INT, b : INT)
show (1, 2)
END
SUB show
  RETURN
