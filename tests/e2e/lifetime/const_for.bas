CONST i = 1
FOR i = 1 TO 3
  PRINT i
NEXT i
