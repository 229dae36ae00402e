' 200 passes over an INT array of 1000 elements.
' lines: 400405
' longer: TO 200 => TO 8000
' Lines run: two declarations, the outer FOR once; each of the 200 passes
' runs the inner FOR, 1000 bodies and 1000 NEXT i, and NEXT p (2002); two PRINTs.
DIM a[1000] : INT
DIM p, i : INT
FOR p = 1 TO 200
  FOR i = 0 TO 999
    a[i] = a[i] + i
  NEXT i
NEXT p
PRINT a[1]
PRINT a[999]
