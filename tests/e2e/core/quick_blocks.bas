' Block IFs, their ELSEs and END IFs that run many times take the branch
' their condition gives each time: nested blocks, conditions whose names
' change type, an ELSE reached from its own branch and by a jump into it.
DIM k, n, odd, even : INT
DIM x : INT
x = 3
FOR k = 1 TO 12
  IF k % 2 THEN
    odd = odd + 1
    IF k > 6 THEN
      n = n + 100
    ELSE
      n = n + 1
    END IF
  ELSE
    even = even + 1
  END IF
  IF k = 4 THEN
    FREE x
    DIM x : DOUBLE
    x = 0.5
  END IF
  IF x * k > 5 THEN
    PRINT "big ", k
  END IF
NEXT k
PRINT odd, " ", even, " ", n
k = 0
again:
k = k + 1
IF k < 3 THEN
  PRINT "then ", k
  GOTO inside
ELSE
  PRINT "else ", k
  inside:
  PRINT "inside ", k
END IF
IF k < 4 THEN GOTO again
