' RETURN of every kind, alone on its line or as a single-line IF's part:
' nothing, a name of each number type, a global, an element, arithmetic on
' the parameters, a call, strings; inside a loop of the routine and after an
' IF whose condition is false. Each value also stays in the system variable
' of its type.
DECLARE kinds(k : INT)
DECLARE pick(n : INT)
DECLARE loop(n : INT)
DIM g : DOUBLE
DIM arr[3] : INT
g = 1.5
arr[2] = 42
FOR j = 0 TO 7
  PRINT j, kinds(j)
NEXT j
PRINT kinds(9)
PRINT pick(1), pick(5), pick(0)
PRINT SYSTEM_INT0, SYSTEM_DOUBLE0
PRINT loop(3), loop(0)
kinds 0
PRINT SYSTEM_STRING0
END
SUB kinds
  DIM w : WORD
  DIM t : STRING
  w = 7 + k
  t = "t"
  IF k = 0 THEN RETURN "zero"
  IF k = 1 THEN RETURN k
  IF k = 2 THEN RETURN g
  IF k = 3 THEN RETURN w
  IF k = 4 THEN RETURN arr[k - 2]
  IF k = 5 THEN RETURN k * g - 1
  IF k = 6 THEN RETURN t + "x"
  IF k = 7 THEN RETURN pick(k) + 1
  IF k = 8 THEN RETURN
  RETURN t
SUB pick
  IF n > 2 THEN RETURN n * 2 ELSE RETURN n - 10
  PRINT "not reached"
  RETURN
SUB loop
  WHILE n > 0
    IF n = 2 THEN RETURN n * 100
    n = n - 1
  WEND
  RETURN n
