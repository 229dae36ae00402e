TYPE Z, 0
  DIM a : INT
ENDTYPE
DECLARE "foreign_probe.dll", probe_word_at(p : POINTER, offset : INT), INT
DIM z : Z
PRINT probe_word_at(z, 0)
