' String work: two hundred thousand concatenations and comparisons into a
' string that is cut back before it fills up.
' lines: 999986
' longer: TO 200000 => TO 1000000
DIM i : INT
DIM s, t : STRING
s = ""
t = "ab"
FOR i = 1 TO 200000
  s = s + t + "cd"
  IF s > "abcdabcdabcdabcdabcdabcdabcdabcdabcdabcd" THEN
    s = "x"
  END IF
NEXT i
PRINT s
