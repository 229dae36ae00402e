' Every call of a routine finds its own parameters, whatever its depth and
' whatever routine ran at that depth before; a call that makes a local of a
' global's name finds the local, the next call without it the global again.
DECLARE one(a : INT)
DECLARE three(x : INT, y : INT, z : INT)
DECLARE maybe(k : INT)
DIM g : INT
g = 9
one 1
three 4, 5, 6
one 2
nest
one 4
maybe 1
maybe 2
maybe 0
END
SUB one
  PRINT "one", a
  RETURN
SUB three
  PRINT "three", x, y, z
  one x + y + z
  RETURN
SUB nest
  three 7, 8, 9
  RETURN
SUB maybe
  IF k > 1 THEN g = 5 ELSE PRINT "global", g
  IF k = 2 THEN DIM g : INT
  PRINT "maybe", k, g
  RETURN
