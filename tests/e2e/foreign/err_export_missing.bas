' The library loads; the routine is looked up only when it is called.
DECLARE "foreign_probe.dll", probe_nothing(a : INT), INT
PRINT "declared"
probe_nothing 1
