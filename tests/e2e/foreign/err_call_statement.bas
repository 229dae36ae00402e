' A foreign routine has no lines of its own to run as a subroutine.
DECLARE "foreign_probe.dll", probe_text(which : INT), STRING
CALL probe_text, 1
PRINT "not reached"
