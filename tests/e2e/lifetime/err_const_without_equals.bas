CONST a = 1, b
