' Lines that run many times give each time what they gave the first time:
' single-line IFs with both parts, commas inside the parts, a part that is
' a call or a jump, block IFs, WHILE, REPEAT and SELECT run again and again.
DIM k, n : INT
DIM s : STRING
k = 0
again:
k = k + 1
IF k % 2 THEN PRINT "odd", k ELSE PRINT "even", (k), k * 2
IF k = 3 THEN show ELSE IF k = 4 THEN s = s + "four"
IF k < 3 THEN GOTO again
IF k > 5 THEN
  PRINT "big"
ELSE
  PRINT "small"
END IF
n = 0
WHILE n < k
  n = n + 2
WEND
REPEAT
  n = n - 1
UNTIL n < 3
SELECT k
CASE 4
  PRINT "case four"
CASE ELSE
  PRINT "case ", k
END SELECT
PRINT (n, k)
IF k < 7 THEN GOTO again
PRINT s
END
SUB show
  PRINT "shown"
  RETURN
