DECLARE setint(n : INT, m : INT)
DECLARE setstr(s : STRING)
DIM g : INT
DIM t : STRING
g = 5
setint 2.9
setint -2.9
setint 1, 2, 3
CALL setint, 4
t = "before"
setstr t
PRINT t
setstr "literal"
PRINT "end"
END
SUB setint
  PRINT n
  PRINT m
  PRINT g
  RETURN
SUB setstr
  PRINT s
  s = "changed"
  RETURN
