' A constant never changes: loading a resource into one is refused.
CONST s = "fixed"
PRINT s
PRINT LOADRES("GREETING", 10, s)
