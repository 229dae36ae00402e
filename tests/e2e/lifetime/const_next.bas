' A counter made constant inside its loop stops the loop at NEXT.
FOR i = 1 TO 3
  PRINT i
  IF i = 2 THEN CONST i = 2
NEXT i
