' A routine named alone in an expression runs as the line its text makes:
' words after the name are its arguments.
DECLARE twice(n : INT)
DIM k : INT
k = (twice 21)
PRINT k
PRINT -(twice 4)
PRINT (twice 3), (seven)
END
SUB twice
  RETURN n * 2
SUB seven
  RETURN 7
