DIM i, j, n : INT
i = 0
WHILE i < 2
  j = 0
  WHILE j < 2
    n = i * 10 + j
    PRINT n
    j = j + 1
  WEND
  i = i + 1
WEND
WHILE 0
  WHILE 1
  WEND
  PRINT "bad"
WEND
PRINT "skipped"
n = 0
REPEAT
  n = n + 1
UNTIL n >= 3
PRINT n
n = 0
REPEAT
  n = n + 1
  IF n = 3 THEN GOTO left_repeat
UNTIL 0.5
left_repeat:
PRINT n
n = 0
REPEAT
  n = n + 1
UNTIL
PRINT n
FOR i = 1 TO 3
  PRINT i
NEXT i
PRINT i
FOR i = 5 TO 1 STEP -2
  PRINT i
NEXT i
PRINT i
FOR i = 10 TO 1
  PRINT i
NEXT i
PRINT i
FOR k = 1 TO 2
  FOR i = 1 TO 2
    n = k * 10 + i
    PRINT n
  NEXT i
NEXT k
PRINT k
