' Calls whose arguments are number literals, run again and again: each
' literal is bound as it was on the first run, to parameters of every
' numeric type, beside names and expressions, through both forms of the
' call; more arguments than parameters and fewer.
DECLARE ints(a : INT, b : INT, c : INT, d : INT)
DECLARE reals(a : DOUBLE, b : DOUBLE, c : FLOAT, d : DOUBLE)
DECLARE others(w : WORD, u : UINT, l : INT64, q : UINT64)
DECLARE text(s : STRING, n : INT)
DIM k : INT
k = 0
pass:
k = k + 1
ints 7, -3, 0x1F, 010
ints 2.9, -2.9, k, k * 2
ints 1
ints 1, 2, 3, 4, 5, 6
reals 7, 2.5, 0.1, 4294967296
reals -3, k, k / 4, 0x10
others 65537, -1, 4294967296, -2
others 7, 7, -5000000000, 0x7FFFFFFF
text "lit", 12
CALL ints, 9, 8, 7, 6
IF k < 3 THEN GOTO pass
END
SUB ints
  PRINT "ints", a, b, c, d
  RETURN
SUB reals
  PRINT "reals", a, b, c, d
  RETURN
SUB others
  PRINT "others", w, u, l, q
  RETURN
SUB text
  PRINT "text ", s, n
  RETURN
