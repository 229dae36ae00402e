' Math calls in lines that run again and again: the same values, whatever
' way a line takes from its second run on
DECIMALS 6
DIM k : INT
DIM a, b, c, d, e, f, g, h, s : DOUBLE
DIM n : INT
DIM arr[8] : INT
FOR k = 0 TO 7
  arr[k] = k * k - 10
NEXT k
k = -2
again:
a = k ^ 2
b = LOG(k)
c = SIN(k) * 2 + 1
d = SQR(k * k + 1) - -ATN(k)
h = SYSTEM_DOUBLE0
e = -ABS(k - 2) + SGN(COS(k))
f = INT(k / 3) + CEIL(k / 4) * FLOOR(k / 4)
g = EXP(k) / SQR(k + 3)
s = s + LOG10(ABS(k) + 1) + TANH(k) + COSH(k / 8) - SINH(k / 8)
IF SIN(k) > 0 THEN n = n + 1
PRINT k, " ", a, " ", b, " ", c, " ", d, " ", h, " ", e, " ", f, " ", g, " ", SQR(k), " ", TAN(k)
k = k + 1
IF k < 6 THEN GOTO again
PRINT s, " ", n
' A call leaves its value in SYSTEM_DOUBLE0 before the names after it are read
FOR k = 1 TO 3
  a = SIN(k) + SYSTEM_DOUBLE0
  b = SYSTEM_DOUBLE0 - COS(k) + SYSTEM_DOUBLE0
  PRINT a, " ", b, " ", SYSTEM_DOUBLE0
NEXT k
' Elements as arguments, alone and inside arithmetic
FOR k = 0 TO 7
  a = ABS(arr[k]) + SQR(arr[k] + 10)
  PRINT a, " ",
NEXT k
PRINT ""
' Squares at the edge of exact products, and of fractions
a = 1
WHILE SQR(a) < 100000000
  b = a ^ 2
  c = (a - 1) ^ 2
  d = -a ^ 2
  PRINT a, " ", b, " ", c, " ", d
  a = a * 16
WEND
DIM x : DOUBLE
x = 67108863
FOR k = 1 TO 3
  a = x ^ 2
  b = (x + 0.5) ^ 2
  PRINT a, " ", b
  x = x + 1
NEXT k
' A name that changes type between runs of the same line
FOR k = 1 TO 4
  IF k = 3 THEN FREE x
  IF k = 3 THEN DIM x : FLOAT
  x = k + 0.25
  a = SQR(x) + LOG(x)
  PRINT a, " ",
NEXT k
PRINT ""
