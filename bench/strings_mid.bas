' String building: 200,000 passes of a cut-out joined to a literal.
' lines: 400004
' longer: TO 200000 => TO 2000000
' Lines run: two declarations, FOR once, the body and NEXT 200000 times
' each, PRINT.
DIM i : INT
DIM t : STRING
FOR i = 1 TO 200000
  t = MID("abcdefghij", i % 10 + 1, 3) + "x"
NEXT i
PRINT t
