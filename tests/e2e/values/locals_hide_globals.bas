DIM x : INT
x = 1
show
PRINT x
END
SUB show
  DIM x : INT
  x = 2
  PRINT x
  RETURN
