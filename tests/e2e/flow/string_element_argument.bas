' One string of a string array passed to a STRING parameter is shared alone:
' the subroutine reads and writes that string, not the array's first one.
DECLARE show(s : STRING)
DIM names[3] : STRING
names[0] = "zero"
names[1] = "one"
names[2] = "two"
show names[2]
PRINT names[0]
PRINT names[2]
show names
PRINT names[0]
END
SUB show
  PRINT s
  s = "changed"
  RETURN
