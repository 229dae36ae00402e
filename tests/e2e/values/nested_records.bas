TYPE POINT
  DIM x, y : INT
ENDTYPE
TYPE LINE, 1
  DIM a, b : POINT
  DIM caption : STRING
ENDTYPE
DIM l : LINE
DIM grid[3,4] : LINE
l.b.y = 9
l.caption = "diagonal"
grid[2,3].a.x = 23
grid[0,0].a.x = 1
PRINT l.b.y
PRINT l.caption
PRINT grid[2,3].a.x
PRINT grid[0,0].a.x
PRINT grid[1,3].a.x
