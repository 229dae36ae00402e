' An index computed by arithmetic leaves the array's range on the third
' pass of a line that ran as a whole before: the lookup's error, on its line.
DIM i, x : INT
DIM arr[3] : INT
arr[2] = 5
FOR i = 1 TO 5
  x = (x + 1) * 2 - arr[i % 4]
  PRINT x
NEXT i
