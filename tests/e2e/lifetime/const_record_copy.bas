' A record copy stops at a constant member.
TYPE PAIR
  DIM first, second : INT
ENDTYPE
DIM a, b : PAIR
a.first = 1
a.second = 2
CONST b.second = 7
b = a
