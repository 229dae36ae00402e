' Decoding-heavy work: plain assignment lines and bare subroutine calls with
' three arguments, which are rewritten into coded calls each time they run.
' lines: 700006
' longer: i < 100000 => i < 1000000
DECLARE noop(a : INT, b : INT, c : INT)
DIM i, a, b : INT
i = 0
WHILE i < 100000
  i = i + 1
  a = 5
  b = a
  noop 1, 2, 3
WEND
PRINT i
END
SUB noop
  RETURN
