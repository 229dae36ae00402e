' NEW of a record type gives every element its own members.
TYPE POINT
  DIM x, y : INT
  DIM name : STRING
ENDTYPE
DIM one, many : POINTER
one = NEW(POINT, 1)
#one.x = 3
#one.name = "origin"
many = NEW(POINT, 3)
#many[0].x = 10
#many[2].x = 12
#many[2].name = "far"
PRINT #one.x, #one.name
PRINT #many[0].x, #many[1].x, #many[2].x, #many[2].name
