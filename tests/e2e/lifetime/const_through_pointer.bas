' A pointer may designate a constant and read it, but not write it.
CONST answer = 42
DIM p : POINTER
p = answer
PRINT #p
#p = 7
