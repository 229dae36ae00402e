' A routine declared under a name with a bracket in it keeps its export
' name, and the name's text is freed at the end of the run.
DECLARE "foreign_probe.dll", Echo[x|@probe_echo(w : INT), INT
DECLARE "foreign_probe.dll", Received|@probe_received(i : INT), INT
DIM r : INT
Echo 7
r = Received(0)
PRINT r
