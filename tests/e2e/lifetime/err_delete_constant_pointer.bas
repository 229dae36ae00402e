' DELETE writes the pointer, which a constant pointer refuses.
DIM x : INT
DIM p : POINTER
CONST p = x
DELETE p
