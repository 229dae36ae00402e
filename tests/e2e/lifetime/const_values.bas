' Constants are assigned, then made read-only; each declaration may name
' several, of any type, an array element marking the whole array.
CONST limit = 10, title = "scores"
DIM table[3] : INT
CONST table[1] = 5
PRINT title, " ", limit
PRINT table[0], table[1], table[2]
' Reading constants works everywhere a value may stand.
DIM total : INT
total = limit * 2 + table[1]
PRINT total
table[2] = 1
