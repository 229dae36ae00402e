DIM x : INT
DIM s : STRING
x = 2
SELECT x
CASE 1
  PRINT "one"
CASE 2
CASE 3
  PRINT "two or three"
CASE ELSE
  PRINT "other"
END SELECT
x = 9
SELECT x
CASE 1
  PRINT "bad"
CASE ELSE
  PRINT "else"
END SELECT
SELECT x
CASE 1
  PRINT "bad"
END SELECT
PRINT "no match"
x = 1
SELECT x
CASE 1
  SELECT x + 1
  CASE 2
    PRINT "inner two"
  CASE ELSE
    PRINT "bad inner"
  END SELECT
  PRINT "outer one"
CASE 2
  PRINT "bad"
END SELECT
s = "b"
SELECT s
CASE "a"
  PRINT "bad"
CASE "b"
  PRINT "string b"
END SELECT
PRINT "done"
