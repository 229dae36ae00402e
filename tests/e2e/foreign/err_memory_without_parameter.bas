' A MEMORY value crosses only to a MEMORY parameter.
DECLARE "foreign_probe.dll", MEcho|@probe_echo(w : MEMORY), INT
DECLARE "foreign_probe.dll", IEcho|@probe_echo(w : INT), INT
DIM m : MEMORY
PRINT MEcho(m)
PRINT IEcho(m)
