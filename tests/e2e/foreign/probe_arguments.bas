' How each kind of value crosses to a declared parameter, and what comes back.
DECLARE "foreign_probe.dll", probe_write_text(target : STRING, source : STRING), INT
DECLARE "foreign_probe.dll", probe_store_int(target : POINTER, value : INT), INT
DECLARE "foreign_probe.dll", EchoI|@probe_echo(w : INT), INT
DECLARE "foreign_probe.dll", EchoU|@probe_echo(w : UINT), UINT
DECLARE "foreign_probe.dll", EchoF|@probe_echo(w : FLOAT), INT
DECLARE "foreign_probe.dll", EchoFF|@probe_echo(w : FLOAT), FLOAT
DECLARE "foreign_probe.dll", probe_double_scaled(x : DOUBLE), INT
DECLARE "foreign_probe.dll", probe_double_twice(x : DOUBLE), DOUBLE
DECLARE "foreign_probe.dll", probe_int64(low : UINT, high : UINT), INT64
DECLARE "foreign_probe.dll", probe_text(which : INT), STRING
DECLARE "foreign_probe.dll", probe_element(a[1] : INT, index : INT), INT
DECLARE "!foreign_probe.dll", probe_cdecl_words(n : INT, a : INT, b : INT), INT
DECLARE "foreign_probe.dll", Received|@probe_received(i : INT), INT
DIM s : STRING
DIM v, n : INT
DIM u : UINT
DIM f : FLOAT
DIM d : DOUBLE
DIM big : INT64
DIM a[3] : INT
' a string variable receives the routine's writes in place
s = "old"
n = probe_write_text(s, "new text")
PRINT s
PRINT n
' an INT given to a POINTER parameter passes its address
v = 5
PRINT probe_store_int(v, 42)
PRINT v
' integer forms: a FLOAT truncated, an expression truncated, a big INT64 cut
PRINT EchoI(3.7)
INVOKE EchoI, -3.7
PRINT SYSTEM_INT0
big = 4294967299
PRINT EchoI(big)
v = -1
u = EchoU(v)
PRINT u
' a FLOAT to a FLOAT parameter passes its bits; a DOUBLE passes its integer form
f = 1.5
PRINT EchoF(f)
INVOKE EchoF, f + 1
PRINT SYSTEM_INT0
PRINT EchoFF(f)
' a DOUBLE crosses as two words; another number is converted to one first
d = 2.5
PRINT probe_double_scaled(d)
PRINT probe_double_scaled(3)
PRINT probe_double_scaled(f)
PRINT probe_double_twice(1.25)
PRINT SYSTEM_DOUBLE0
' 64-bit results from the register pair
PRINT probe_int64(1, 1)
' a text result is copied; a null address leaves the last text
PRINT probe_text(1)
s = probe_text(0)
PRINT s
' an array passes the address of its storage
a[0] = 10
a[2] = 30
PRINT probe_element(a, 2)
' the caller removes the words of a "!" routine
PRINT probe_cdecl_words(2, 5, 6)
PRINT Received(0), Received(1)
