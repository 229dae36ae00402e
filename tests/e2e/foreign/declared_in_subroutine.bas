' A routine declared inside a subroutine belongs to the top level and
' outlives the call.
setup
PRINT probe_echo(5)
END
SUB setup
  DIM local : INT
  DECLARE "foreign_probe.dll", probe_echo(w : INT), INT
  PRINT probe_echo(4)
  RETURN
