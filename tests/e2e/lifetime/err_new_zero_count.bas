' As an array size below 1 is refused, so is a count below 1.
DIM p : POINTER
p = NEW(INT, 0)
