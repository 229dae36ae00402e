DIM b : BFILE
DIM i : INT
GET b, 1, i
