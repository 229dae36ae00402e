' A record crosses as the address of a buffer laid out by its pack; the
' routine's changes come back into the members.
TYPE PAIR
  DIM c : CHAR
  DIM i : INT
ENDTYPE
TYPE PACKED, 1
  DIM c : CHAR
  DIM i : INT
  DIM w : WORD
ENDTYPE
TYPE WIDE
  DIM c : CHAR
  DIM big : INT64
  DIM name : STRING
ENDTYPE
DECLARE "foreign_probe.dll", probe_byte_at(p : POINTER, offset : INT), INT
DECLARE "foreign_probe.dll", probe_word_at(p : POINTER, offset : INT), INT
DECLARE "foreign_probe.dll", probe_poke_byte(p : POINTER, offset : INT, value : INT)
DECLARE "foreign_probe.dll", probe_poke_word(p : POINTER, offset : INT, value : INT)
DIM r : PAIR
DIM q : PACKED
DIM x : WIDE
DIM many[2] : PAIR
r.c = 65
r.i = 1000
PRINT probe_byte_at(r, 0), probe_word_at(r, 4)
probe_poke_word r, 4, 77
probe_poke_byte r, 0, 66
PRINT r.c, r.i
q.c = 1
q.i = 305419896
q.w = 513
PRINT probe_byte_at(q, 0), probe_word_at(q, 1), probe_byte_at(q, 5), probe_byte_at(q, 6)
probe_poke_word q, 1, -2
PRINT q.i
x.big = 4294967296
x.name = "seven c"
PRINT probe_byte_at(x, 12), probe_word_at(x, 8)
probe_poke_byte x, 12, 2
PRINT x.big
' the string member crosses as the address of its text
PRINT probe_word_at(x, 16) <> 0
many[1].i = 9
PRINT probe_word_at(many[1], 4), probe_word_at(many[0], 4)
