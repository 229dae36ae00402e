' String assignments that run many times give what they gave the first
' time: a value longer than the target holds, the target's own text, a
' parameter, a target declared again.
DECLARE grow(p : STRING)
DIM k : INT
DIM t : STRING
DIM u : STRING
t = "ab"
again:
k = k + 1
t = t + MID("xyz", k % 3 + 1, 1)
u = MID(t, 2, 3) + "|" + t
PRINT t, " ", u
IF k = 2 THEN
  FREE u
  DIM u : STRING
END IF
IF k < 5 THEN GOTO again
t = MID(t, 1, 2) + t + t + t
PRINT t
grow "pq"
grow "rs"
k = 0
long:
k = k + 1
t = t + t
IF k < 12 THEN GOTO long
PRINT LEN(t)
END
SUB grow
  DIM n : INT
  n = 0
  more:
  n = n + 1
  p = p + MID(p, 1, 1)
  IF n < 3 THEN GOTO more
  PRINT p
  RETURN
