' A parameter bound by reference to a variable that is then freed has no
' storage left: using it fails with error 10.
DECLARE show(s : STRING)
DIM message : STRING
message = "hello"
show message
END
SUB show
  PRINT s
  FREE message
  PRINT s
  RETURN
