' NEXT lines that run many times step their counter as they did the first
' time, also after the counter changed under them: nested loops, a negative
' step, a counter moved inside its loop, a loop left by a jump and entered
' again, a UINT counter.
DIM i, j, total : INT
DIM u : UINT
total = 0
FOR i = 1 TO 30
  FOR j = i TO 1 STEP -1
    total = total + j
  NEXT j
NEXT i
PRINT total, " ", i, " ", j
FOR i = 1 TO 100
  IF i = 10 THEN i = i + 50
  total = total - i
NEXT i
PRINT total, " ", i
j = 0
again:
j = j + 1
FOR i = 1 TO 1000
  IF i = j * 100 THEN GOTO out
NEXT i
out:
PRINT i
IF j < 3 THEN GOTO again
total = 0
FOR u = 4294967290 TO 4294967294
  total = total + 1
NEXT u
PRINT total, " ", u
