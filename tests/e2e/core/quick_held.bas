' Lines that run many times from the records they found on an earlier run
' keep doing all their operation does: a call's value left in SYSTEM_DOUBLE0,
' a name read again once it is declared anew with another type, a call whose
' argument is SYSTEM_DOUBLE0 itself, a target made constant.
DIM k, n : INT
DIM b, c : DOUBLE
DIM x : INT
DECIMALS 4
FOR k = 1 TO 4
  b = LOG(k)
  PRINT b, " ", SYSTEM_DOUBLE0
  c = k * 2
  PRINT SYSTEM_DOUBLE0
NEXT k
x = 4
again:
n = n + 1
c = SQR(x)
PRINT c, " ", SYSTEM_DOUBLE0
b = -SIN(x)
PRINT b, " ", SYSTEM_DOUBLE0
IF n = 2 THEN
  FREE x
  DIM x : DOUBLE
  x = 2.25
END IF
IF n < 4 THEN GOTO again
SYSTEM_DOUBLE0 = 2
FOR k = 1 TO 3
  c = EXP(SYSTEM_DOUBLE0)
  PRINT c, " ", SYSTEM_DOUBLE0
NEXT k
