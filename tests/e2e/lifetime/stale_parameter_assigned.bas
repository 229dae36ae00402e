' A parameter whose variable was freed is not a free name either: assigning
' to it fails with error 10, as reading it does, and creates nothing.
DECLARE show(s : STRING)
DIM message : STRING
message = "hello"
show message
END
SUB show
  s = "first"
  PRINT message
  FREE message
  s = "again"
  PRINT "not reached"
  RETURN
