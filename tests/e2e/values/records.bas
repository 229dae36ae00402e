TYPE POINT
  DIM x, y : INT
ENDTYPE
DIM p : POINT
DIM pts[5] : point
p.x = 3
pts[3].y = 4
pts[2].y = 2
PRINT p.x
PRINT pts[3].y
PRINT pts[2].y
PRINT pts[4].y
