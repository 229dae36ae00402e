CONST name = "fixed"
INPUT "name? ", name
PRINT name
