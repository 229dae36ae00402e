' A subroutine may remove its caller's first parameter through a pointer:
' the caller's scope then starts at the record after it.
DECLARE outer(n : INT)
DECLARE inner(q : POINTER)
outer 4
PRINT "done"
END
SUB outer
  DIM keep : INT
  keep = n + 1
  inner n
  PRINT keep
  PRINT n
  RETURN
SUB inner
  PRINT #q
  FREE #q
  RETURN
