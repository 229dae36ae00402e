' A pack of 7 puts the second INT64 at 14, past the 16 bytes of two
' 8-byte slots; the buffer still holds all of it.
TYPE ODD, 7
  DIM a : INT64
  DIM b : INT64
ENDTYPE
DECLARE "foreign_probe.dll", probe_word_at(p : POINTER, offset : INT), INT
DECLARE "foreign_probe.dll", probe_poke_word(p : POINTER, offset : INT, value : INT)
DIM o : ODD
o.a = 3
o.b = 5
PRINT probe_word_at(o, 0), probe_word_at(o, 14)
probe_poke_word o, 18, 1
PRINT o.b
