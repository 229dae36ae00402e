DIM b : BFILE
OPEN b, "x.bin", "W"
SEEK b, 1, 2
