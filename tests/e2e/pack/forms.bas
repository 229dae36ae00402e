' The familiar forms the tokeniser maps onto the engine's argument lists.
FOR i = 1 TO 5 STEP 2
  IF i = 3 THEN PRINT "three" ELSE PRINT i
NEXT i

select case i
case 7
  print "seven"
case else
  print "other"
end select

DIM a[3] : INT
LET a = 10, 20, 30
PRINT a[0], a[2]
IF a[1] = 20 THEN
  PRINT "block"
ELSE
  PRINT "wrong"
ENDIF
