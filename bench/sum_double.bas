' A million passes of a FOR loop adding to a DOUBLE.
' lines: 2000005
' longer: TO 1000000 => TO 10000000
' Lines run: two declarations and the assignment before the loop, FOR
' once, the body and NEXT a million times each, PRINT.
DIM i : INT
DIM s : DOUBLE
s = 0
FOR i = 1 TO 1000000
  s = s + i * 2
NEXT i
PRINT s
