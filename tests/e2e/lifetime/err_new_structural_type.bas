' A structural type holds no value a program could use.
DIM p : POINTER
p = NEW(LABEL_0, 1)
