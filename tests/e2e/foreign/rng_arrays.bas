' RandomIntArray fills an INT array; count 0 only seeds; seed 2147483647
' goes on with the sequence; seed 0 seeds from the clock.
DECLARE "lehmer64.dll", Fill|@RandomIntArray(a[1] : INT, count : UINT, range : INT, seed : UINT), INT
DECLARE "lehmer64.dll", Seed|@InitRand32(seed : UINT), UINT
DECLARE "mult65539.dll", MFill|@RandomIntArray(a[1] : INT, count : UINT, range : INT, seed : UINT), INT
DIM cells[6] : INT
DIM last, i : INT
cells[5] = -7
last = Fill(cells, 5, 100, 1)
FOR i = 0 TO 5
  PRINT cells[i]
NEXT i
PRINT last
PRINT Fill(cells, 0, 100, 77)
PRINT cells[0]
last = Fill(cells, 2, 100, 2147483647)
PRINT cells[0], cells[1], last
PRINT Seed(2147483647)
last = MFill(cells, 3, 10, 1)
PRINT cells[0], cells[1], cells[2], last
last = Fill(cells, 1, 100, 0)
IF Seed(2147483647) >= 1 THEN PRINT "clock seed"
