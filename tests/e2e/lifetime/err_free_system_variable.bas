' The system variables are ordinary records the engine keeps pointers to:
' removing one is refused like removing a built-in record.
DIM x : INT
FREE x, SYSTEM_INT0
