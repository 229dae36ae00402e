' Numbers and plain names assigned to INT and DOUBLE targets, on every pass
' of a loop: a literal as assignment reads it (octal and hexadecimal forms,
' a point, a sign), a name of the other type converted, an element of one
' index, and targets and values whose records change between passes (the
' passes between the changes run from what the lines found before), and a
' name assigned to itself.
DIM k, n, o, h, m, big : INT
DIM d, e, f : DOUBLE
DIM a[3] : INT
DIM s : STRING
k = 0
again:
k = k + 1
n = 7
o = 010
h = 0x1F
m = -12
big = 4294967297
d = 2.5
e = 0x10
f = 010
PRINT n, o, h, m, big, d, e, f
d = -2.9
n = d
e = n
f = k
e = e
PRINT n, e, f
a[k % 3] = 5
a[1] = k
PRINT a[0], a[1], a[2]
' The target's record is another from here on, of the other type.
IF k = 3 THEN
  FREE n
  DIM n : DOUBLE
END IF
n = 3
n = f
PRINT n
IF k = 5 THEN
  FREE f
  DIM f : INT
END IF
made = 4
made = k
made = made
PRINT made
IF k < 7 THEN GOTO again
END
