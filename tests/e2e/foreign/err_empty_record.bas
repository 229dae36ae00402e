TYPE NOTHING
ENDTYPE
DECLARE "foreign_probe.dll", probe_word_at(p : POINTER, offset : INT), INT
DIM e : NOTHING
PRINT probe_word_at(e, 0)
