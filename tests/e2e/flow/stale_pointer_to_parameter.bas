' A pointer left designating a parameter designates nothing after the
' return, even when the next call's parameter takes the same place.
DECLARE keep(n : INT)
DIM p : POINTER
keep 3
keep 4
END
SUB keep
  IF n = 4 THEN PRINT #p
  p = n
  PRINT #p
  RETURN
