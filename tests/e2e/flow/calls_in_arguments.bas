' Calls made while a call's arguments are bound take frames of their own:
' the outer call's first parameter, bound before the inner calls run, keeps
' its value through them.
DECLARE add(a : INT, b : INT)
DECLARE join(s : STRING, t : STRING)
DIM r : INT
r = add(add(1, 2), add(3, add(4, 5)))
PRINT r
PRINT join("a", join("b", join("c", "d")))
END
SUB add
  RETURN a + b
SUB join
  RETURN s + t
