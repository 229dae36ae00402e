DECLARE tag(s : STRING)
GOTO main
SUB tag
  RETURN s
main:
PRINT tag("a") + tag("b")
