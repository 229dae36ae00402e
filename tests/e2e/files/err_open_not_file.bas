DIM i : INT
OPEN i, "x.txt", "W"
