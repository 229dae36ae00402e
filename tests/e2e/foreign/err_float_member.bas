' A FLOAT member cannot cross; the routine is not called.
TYPE MIXED
  DIM i : INT
  DIM f : FLOAT
ENDTYPE
DECLARE "foreign_probe.dll", probe_poke_byte(p : POINTER, offset : INT, value : INT)
DIM m : MIXED
m.i = 5
probe_poke_byte m, 0, 9
