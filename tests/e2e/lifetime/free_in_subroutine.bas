' Locals and parameters freed inside a subroutine are gone at once and are
' not released again at the return; the next call starts afresh.
DECLARE work(first : INT, second : STRING)
DIM text : STRING
text = "shared"
work 1, text
work 2, "literal"
PRINT text
END
SUB work
  DIM local, other : INT
  local = first * 10
  FREE first, local
  PRINT second, " ", other
  FREE second
  DIM first : INT
  first = 5
  PRINT first
  RETURN
