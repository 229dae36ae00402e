' A text result fills SYSTEM_STRING0 whole even after a program has read one
' character of it, which leaves a one-character view behind.
DECLARE "foreign_probe.dll", probe_text(which : INT), STRING
DIM c : STRING
PRINT probe_text(1)
c = SYSTEM_STRING0[3]
PRINT c
PRINT probe_text(1)
PRINT SYSTEM_STRING0
