' An array parameter needs an array.
DECLARE "foreign_probe.dll", probe_element(a[1] : INT, index : INT), INT
DIM v : INT
PRINT probe_element(v, 0)
