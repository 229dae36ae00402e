' Every call's parameters are fresh records: a call with fewer arguments
' starts from zero whatever an earlier call at the same depth left, a string
' literal's copy holds nothing of a longer one before it, and a parameter
' removed in one call is there again in the next.
DECLARE show(n : INT, d : DOUBLE, s : STRING)
show 5, 2.5, "abcdef"
show 7
show 1, 1.5, "x"
show 2, 0.5, "yz"
END
SUB show
  PRINT n, " ", d
  IF n = 1 THEN PRINT "[", s[2], "]"
  IF n = 2 THEN PRINT s
  IF n = 5 THEN FREE n
  RETURN
