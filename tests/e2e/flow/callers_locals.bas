DIM g : INT
g = 3
outer
END
SUB outer
  DIM mine : INT
  mine = 7
  inner
  RETURN
SUB inner
  PRINT g
  PRINT mine
  RETURN
