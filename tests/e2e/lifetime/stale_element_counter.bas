' The same for an element of an array that was freed.
DIM arr[2] : INT
FOR arr[1] = 1 TO 2
  PRINT arr[1]
NEXT arr[1]
FREE arr
FOR arr[1] = 1 TO 2
  PRINT "not reached"
NEXT arr[1]
