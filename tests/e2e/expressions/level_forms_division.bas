' An inner level's divisor becomes zero on the fourth pass of a line that
' ran as a whole before: the operator's error, on its line.
DIM i : INT
DIM x : DOUBLE
DIM arr[3] : INT
arr[1] = 4
FOR i = 4 TO 0 STEP -1
  x = (arr[i % 3] + 1) * (10 / (i - 1)) + (i % 2)
  PRINT x
NEXT i
