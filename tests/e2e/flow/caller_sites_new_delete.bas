' Variables a routine makes with NEW and removes with DELETE, and a routine
' it declares, are what the caller finds after each call.
DECLARE make(v : INT)
DIM p : POINTER
DIM k : INT
k = 0
again:
k = k + 1
make k
PRINT "made", #p
gone
PRINT "gone", p = 0
IF k < 3 THEN GOTO again
setup
PRINT later(2)
PRINT later(5)
END
SUB make
  p = NEW(INT, 1)
  #p = v * 7
  RETURN
SUB gone
  DELETE p
  RETURN
SUB setup
  DECLARE later(x : INT)
  RETURN
SUB later
  RETURN x * 3
