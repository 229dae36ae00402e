' Fifteen doubles fill the 30 words a call carries; sixteen do not fit.
DECLARE "foreign_probe.dll", D15|@probe_echo(a:DOUBLE, b:DOUBLE, c:DOUBLE, d:DOUBLE, e:DOUBLE, f:DOUBLE, g:DOUBLE, h:DOUBLE, i:DOUBLE, j:DOUBLE, k:DOUBLE, l:DOUBLE, m:DOUBLE, n:DOUBLE, o:DOUBLE), INT
DECLARE "foreign_probe.dll", D16|@probe_echo(a:DOUBLE, b:DOUBLE, c:DOUBLE, d:DOUBLE, e:DOUBLE, f:DOUBLE, g:DOUBLE, h:DOUBLE, i:DOUBLE, j:DOUBLE, k:DOUBLE, l:DOUBLE, m:DOUBLE, n:DOUBLE, o:DOUBLE,  p:DOUBLE), INT
DIM d : DOUBLE
d = 1.5
D15 d, d, d, d, d, d, d, d, d, d, d, d, d, d, d
PRINT "fifteen"
D16 d, d, d, d, d, d, d, d, d, d, d, d, d, d, d, d
