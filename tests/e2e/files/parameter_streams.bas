' A FILE parameter shares the caller's variable: a file opened through it
' stays open for the caller after the subroutine returns.
DECLARE open_log(log : FILE, name : STRING)
DIM out : FILE
DIM s : STRING
open_log out, "shared.txt"
WRITE out, "written by the caller"
CLOSE out
OPEN out, "shared.txt", "R"
READ out, s
PRINT s
READ out, s
PRINT s
CLOSE out
END

SUB open_log
  OPEN log, name, "W"
  WRITE log, "opened in the subroutine"
  RETURN
