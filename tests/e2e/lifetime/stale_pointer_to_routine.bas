' A pointer whose variable was freed is passed to no library routine: its
' word is the address of freed storage.
DECLARE "foreign_probe.dll", probe_store_int(target : POINTER, value : INT), INT
DIM v : INT
DIM p : POINTER
p = v
PRINT probe_store_int(p, 42)
PRINT v
FREE v
PRINT probe_store_int(p, 43)
