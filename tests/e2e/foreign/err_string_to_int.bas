DECLARE "foreign_probe.dll", probe_echo(w : INT), INT
PRINT probe_echo(1)
PRINT probe_echo("1")
