' Unknown plain names are created with the type of their first value.
x = 3
y = 3.5
t = 1 + 1
h = "hi"
n = x
PRINT x, "|", y, "|", t, "|", h, "|", n
name$ = "a" + "b"
PRINT name$
IMPLICIT "OFF"
PRINT "off"
z = 1
PRINT "not reached"
