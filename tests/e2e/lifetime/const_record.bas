' A constant record never changes: neither as a whole nor member by member.
TYPE POINT
  DIM x, y : INT
ENDTYPE
DIM a, b : POINT
a.x = 3
a.y = 4
CONST b = a
PRINT b.x, b.y
a.x = 9
PRINT a.x
b.y = 1
