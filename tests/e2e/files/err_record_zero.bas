DIM b : BFILE
DIM i : INT
OPEN b, "x.bin", "W"
PUT b, 0, i
