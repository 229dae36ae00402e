DECLARE leave_while(n : INT)
DECLARE leave_select(n : INT)
DIM i : INT
DIM where : STRING
i = 0
again:
i = i + 1
IF i < 5000 THEN GOTO again
WHILE i > 4998
  i = i - 1
WEND
PRINT i
where = "by_name"
GOTO $where
PRINT "bad"
by_name:
PRINT "jumped by name"
leave_while 3
leave_select 2
PRINT "done"
END
SUB leave_while
  WHILE 1
    IF n = 3 THEN GOTO out_of_while
  WEND
  out_of_while:
  PRINT "left while"
  RETURN
SUB leave_select
  SELECT n
  CASE 2
    GOTO out_of_select
  CASE ELSE
    PRINT "bad"
  END SELECT
  out_of_select:
  PRINT "left select"
  RETURN
