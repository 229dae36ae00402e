' Three declared parameters, two arguments.
DECLARE "foreign_probe.dll", probe_stdcall3(a : INT, b : INT, c : INT), INT
PRINT probe_stdcall3(1, 2, 3)
PRINT probe_stdcall3(1, 2)
