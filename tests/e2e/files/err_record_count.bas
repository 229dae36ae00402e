DIM b : BFILE
DIM i : INT
OPEN b, "x.bin", "W"
GET b, 1
