DIM f : FILE
DIM i : INT
OPEN f, "x.txt", "W"
GET f, 1, i
