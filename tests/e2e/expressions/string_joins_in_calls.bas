' Joins inside routines called again and again: a STRING parameter given a
' literal and given a variable by name (whose storage it then shares), a
' global, a local made by each call, and a parameter written through.
DECLARE cut(p : STRING, k : INT)
DECLARE tag(p : STRING, k : INT)
DECLARE grow(q : STRING)
DIM i : INT
DIM g, r, w : STRING
g = "GLOBAL"
w = "word"
FOR i = 1 TO 4
  r = cut("abcdef", i)
  PRINT r
  r = cut(g, i + 1)
  PRINT r
  grow w
  PRINT w
NEXT i
FOR i = 1 TO 5
  PRINT tag("<>", i), tag("[" + g + "]", 2)
NEXT i
PRINT g, " ", w
END
SUB cut
  DIM l : STRING
  l = LEFT$(p, k) + "|"
  RETURN MID$(p, k, 2) + "-" + l + RIGHT$(g, k) + p
SUB tag
  RETURN LEFT$(p, 1) + MID$(g, k, k) + RIGHT$(p, 1) + "!"
SUB grow
  q = q + MID$(q, 1, 1)
  RETURN
