' Freeing a parameter bound by reference removes the parameter alone: the
' caller's string and record keep their storage and members.
TYPE PAIR
  DIM a, b : INT
ENDTYPE
DECLARE drop(s : STRING, r : PAIR)
DIM text : STRING
DIM pair : PAIR
text = "kept"
pair.b = 2
drop text, pair
PRINT text, " ", pair.b
END
SUB drop
  FREE s, r
  RETURN
