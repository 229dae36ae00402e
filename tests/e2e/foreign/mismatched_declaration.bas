' Declarations that do not match their routines: the routine removes more or
' fewer bytes than the engine placed, and the engine goes on regardless.
DECLARE "foreign_probe.dll", One|@probe_stdcall3(a : INT), INT
DECLARE "foreign_probe.dll", Five|@probe_stdcall3(a : INT, b : INT, c : INT, d : INT, e : INT), INT
DECLARE "foreign_probe.dll", Callee|@probe_cdecl_words(n : INT, a : INT, b : INT), INT
DIM i, total : INT
FOR i = 1 TO 200
  One 1
  Five 1, 2, 3, 4, 5
  Callee 2, 3, 4
  total = total + SYSTEM_INT0
NEXT i
PRINT Five(3, 1, 1, 9, 9)
PRINT total
