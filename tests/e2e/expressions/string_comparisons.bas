' Joins compared with one more piece, in conditions and values that run
' again and again: 1 or 0 as the text gives it, and SYSTEM_STRING0 left as
' the cuts in the comparison leave it (a shorter result over a longer one
' keeps the longer one's tail beyond its end).
DIM i, c : INT
DIM s, t : STRING
s = "ab"
t = ""
FOR i = 1 TO 6
  IF t + "ab" > MID$("abcabc", i, 3) THEN PRINT "greater ", i ELSE PRINT "not ", i
  IF MID$("abcabc", i, 3) + "" > t THEN PRINT "after ", i ELSE PRINT "before ", i
  c = LEFT$(s, 1) + MID$(t, 2) = "a"
  PRINT c, " [", SYSTEM_STRING0, "]"
  t = t + RIGHT$(s, i % 2 + 1)
NEXT i
s = "HELLO"
c = MID$(s, 1, 4) + LEFT$(s, 1) <> "x"
PRINT c, " [", SYSTEM_STRING0, "] [", SYSTEM_STRING0[2], "]"
t = ""
WHILE t + "" < "aaaa"
  t = t + "a"
  PRINT t
WEND
FOR i = 1 TO 3
  IF s + "" = "HELLO" THEN
    PRINT "same"
  ELSE
    PRINT "changed"
  END IF
  s = LEFT$(s, 4)
NEXT i
PRINT s <= "HELL", s >= "HELLO", "" + "" = t, t + "" <> t, t + "b" > t
