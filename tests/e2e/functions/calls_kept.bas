' Function calls inside expressions run again after the names given to them
' were changed, removed, declared again with another type, or hidden by a
' subroutine's local; a name that is gone at the end fails as a lookup does.
DECLARE show()
DIM k : INT
DIM x : DOUBLE
DIM s : STRING
DECIMALS 4
x = 0.5
s = "abcdef"
k = 0
again:
k = k + 1
PRINT SIN(x)
PRINT ABS(-x), SQR(k)
PRINT MID$(s, k, 2) + "|" + MID(s, 1, k)
PRINT CHR$(65 + k) + LEFT$(s, k)
show
IF k = 1 THEN
  FREE x
  DIM x : INT
  x = 4
  FREE s
  DIM s : STRING
  s = "uvwxyz"
END IF
IF k = 2 THEN
  FREE x
  x = -9
END IF
IF k < 3 THEN GOTO again
FREE x
PRINT ABS(x)
END
SUB show
  DIM x : DOUBLE
  x = -1.5
  PRINT ABS(x), MID$(s, 2)
  RETURN
