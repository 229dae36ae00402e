' Strings joined from literals, names and their cuts in lines that run again
' and again: every pass gives what the text gives, while the numbers move,
' a position is a DOUBLE or an element, the target is shorter than the text,
' the names are removed and declared again with another type or another
' text, a subroutine's local hides a name, and SYSTEM_STRING0 is read.
DECLARE hide()
DIM i : INT
DIM k : INT
DIM d : DOUBLE
DIM p[4] : INT
DIM s, t, u : STRING
DIM short[3] : ISTRING
DIM big[70000] : ISTRING
DIM v[70000] : ISTRING
s = "HELLO"
u = ""
FOR i = 1 TO 12
  t = MID$("abcdefghij", i % 10 + 1, 3) + "x"
  u = u + LEFT$(t, 1)
NEXT i
PRINT t, " ", u
FOR i = 0 TO 6
  t = "[" + LEFT$(s, i) + "|" + RIGHT$(s, i) + "|" + MID$(s, i + 1, 2) + "|" + MID$(s, 7 - i) + "]"
  PRINT t
NEXT i
d = 0.5
p[0] = 5
p[1] = 4
p[2] = 1
p[3] = 3
FOR i = 0 TO 3
  d = d + 0.75
  t = MID$(s, d) + "<" + MID$(s, p[i] + 0, 1) + MID$(s, p[3 - i] * 1, k + 2)
  PRINT t
NEXT i
FOR i = 1 TO 3
  short = s + "!" + MID$("xyz", i)
  PRINT short, " ", LEN(short)
NEXT i
big = STRING$(70000, "ab")
FOR i = 1 TO 2
  t = MID$(big, 65530, 20)
  PRINT LEN(t),
  v = big + "z"
  PRINT LEN(v), RIGHT$(v, 2),
  v = RIGHT$(big, 3) + "b" + big
  PRINT LEN(v), " ", LEFT$(v, 5), RIGHT$(v, 1)
NEXT i
FOR k = 1 TO 4
  t = LEFT$(s, 2) + "-" + s
  PRINT t
  t = LEFT$(s, 1) + SYSTEM_STRING0
  PRINT t
  hide
  IF k = 1 THEN
    FREE s
    DIM s : STRING
    s = "WORLD"
  END IF
  IF k = 2 THEN
    FREE s
    DIM s[4] : ISTRING
    s = "abcdefg"
  END IF
  IF k = 3 THEN
    FREE d
    DIM d : INT
    d = 2
  END IF
NEXT k
FOR i = 1 TO 3
  t = MID$(s, d, i) + "."
  PRINT t
NEXT i
END
SUB hide
  DIM s : STRING
  s = "local"
  t = MID$(s, 2, 3) + "!" + s
  PRINT t
  RETURN
