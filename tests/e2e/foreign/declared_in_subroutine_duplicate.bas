' The routine a call declares is a global of the caller's scope at once:
' declaring a variable of its name there afterwards is a duplicate.
DIM a : INT
a = 1
setup
PRINT a
DIM probe_echo : INT
PRINT "not reached"
END
SUB setup
  DECLARE "foreign_probe.dll", probe_echo(w : INT), INT
  RETURN
